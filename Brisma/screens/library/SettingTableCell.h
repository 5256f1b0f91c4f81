#pragma once

#include "platform/ui/TableViewCell.h"
#include "screens/library/SettingType.h"
#include "shell/widgets/ViewLayer.h"

class CustomSwitch;
class QLabel;

// A row of the settings list: a rounded card (rounded on the outer corners of its section) with
// the row's icon and title, a chevron when it opens something, the theme switch on the theme row,
// and a thin line under it unless it ends its section.
class SettingTableCell : public TableViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("SettingTableCell");
    static constexpr int cornerRadius = 8;

    explicit SettingTableCell(QWidget *parent = nullptr);

    CustomSwitch *switcher = nullptr;
    QWidget *cellBackgroundView = nullptr;
    QLabel *titleLabel = nullptr;
    QWidget *bottomBodderLineView = nullptr;
    SettingType setting = SettingType::emialSupport;

    // Shows the row for its type and its place in its section. The theme row's switch is on when
    // the stored theme is dark.
    void configure(SettingType type, bool firstInSection, bool lastInSection);
    // The corners of the card that are rounded.
    ViewLayer::Corners roundedCorners() const { return m_corners; }
    // Restyles the row for the interface style of the screen it is on.
    void applyColours();

public Q_SLOTS:
    // Stores the switch's theme: "SelectedTheme" 0 when on (dark), 1 when off (light).
    void switchAction();

Q_SIGNALS:
    // The stored theme was changed with the switch.
    void themeSwitched();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_chevron = nullptr;
    ViewLayer::Corners m_corners;
};
