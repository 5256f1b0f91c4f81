#pragma once

#include "core/model/PopUpListType.h"

#include <QPointer>

class ExpertModeView;
class FrostedContainerView;
class PopUpListViewController;
class QAbstractButton;

// The expert panel's pop-ups. Each is made on first use with its starting value and kept in the
// panel for the panel's life, so that it keeps its current entry or value between openings. One
// opens as a popover anchored to its row, with the spotlight on that row.
class ExpertPanelPopUps
{
public:
    explicit ExpertPanelPopUps(ExpertModeView *panel);

    PopUpListViewController *popUp(PopUpListType type);
    // Opens the pop-up of a row; nothing happens while it is open or while the panel is covered.
    void open(PopUpListType type, FrostedContainerView *row, QAbstractButton *anchor);
    // The rows of the list pop-ups lose their highlight once their pop-up has closed.
    void clearRowHighlights();

private:
    QPointer<PopUpListViewController> &slot(PopUpListType type);

    ExpertModeView *m_panel;
};
