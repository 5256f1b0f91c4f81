#pragma once

#include <QPointer>

class AIArtGeneratorViewModel;
class CreateStyleView;
class ExpertModeView;
class ExpertModeViewDelegate;
class ModifierListDelegate;
class PopUpDataDelegate;
class QString;
class QVariantAnimation;
class QWidget;
struct StyleDataModel;

// The create screen's place for the expert panel: it builds the panel the first time it is asked
// for (expert mode on, or a style chosen from the style list), grows or shrinks the container
// around it, and discards it when expert mode is turned off, so that the next panel starts from
// the parameters in force when it is built.
class ExpertPanelHost
{
public:
    // The panel answers `delegate`, its pop-ups answer `popUpDelegate` and its style and modifier
    // lists hand their choice to `listDelegate`: all three are the create screen.
    ExpertPanelHost(QWidget *screen, ExpertModeViewDelegate *delegate, PopUpDataDelegate *popUpDelegate,
        ModifierListDelegate *listDelegate, CreateStyleView *view, AIArtGeneratorViewModel *viewModel);

    ExpertModeView *panel();
    ExpertModeView *existingPanel() const { return m_panel; }

    // Shows the panel; its container's height with the panel in it.
    int show();
    void discard();
    void handPrompt(const QString &text);
    // Built now when missing, so that expert mode turned on later shows the chosen style; it
    // stays invisible while expert mode is off.
    void showStyle(const StyleDataModel &style);
    void animateContainer(int targetHeight);

private:
    QWidget *m_screen;
    ExpertModeViewDelegate *m_delegate;
    PopUpDataDelegate *m_popUpDelegate;
    ModifierListDelegate *m_listDelegate;
    CreateStyleView *m_view;
    AIArtGeneratorViewModel *m_viewModel;
    QPointer<ExpertModeView> m_panel;
    QPointer<QVariantAnimation> m_animation;
};
