/*
 * Builds one settings row and keeps its look in step with its type, its place in the section and
 * the theme. The constructor creates the parts once; configure then sets them for a row and can be
 * called again when the cell is reused, and resizeEvent places what no layout manages. A flip of
 * the switch goes to switchAction, which stores the theme and then emits themeSwitched, leaving it
 * to the listener to apply the theme to the screens.
 */
#include "screens/library/SettingTableCell.h"

#include "platform/Diagnostics.h"
#include "platform/ui/ViewController.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/SettingIcons.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/CustomSwitch.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int sideInset = 16;
// Measured from the card's left edge: 14 margin + 30 icon + 14 spacing = 58. Change it together
// with the row layout in the constructor.
constexpr int lineLeftInset = 58; // under the title, past the icon

// Gives the colour's name and not its value, so that ThemeRoles can look it up. The switch has no
// default, which lets a compiler warn when a new type lacks a case.
AppColor::Name tileColour(SettingType type)
{
    switch (type) {
    case SettingType::emialSupport:
        return AppColor::appBlueColor;
    case SettingType::privacy:
        return AppColor::appGreen;
    case SettingType::terms:
        return AppColor::appTextGray;
    case SettingType::darkLightTheme:
        return AppColor::appTextMagenta;
    case SettingType::howToCreateThePerfectPrompt:
        return AppColor::appRed;
    case SettingType::photoAccess:
        return AppColor::appGreen;
    }
    return AppColor::appBlueColor;
}

QString cornerStyle(ViewLayer::Corners corners, int radius)
{
    // A corner outside the set gets 0, so each of the four is always written out. With radius 8,
    // the first row of a longer section gets 8, 8, 0, 0.
    const auto value = [&](ViewLayer::Corner corner) { return corners.testFlag(corner) ? radius : 0; };
    return QStringLiteral("border-top-left-radius: %1px; border-top-right-radius: %2px;"
                          " border-bottom-left-radius: %3px; border-bottom-right-radius: %4px;")
        .arg(value(ViewLayer::topLeft))
        .arg(value(ViewLayer::topRight))
        .arg(value(ViewLayer::bottomLeft))
        .arg(value(ViewLayer::bottomRight));
}

const ViewController *screenOf(const QWidget *widget)
{
    // The search starts at the widget itself and ends with null while the cell is not yet inside a
    // screen.
    for (const QWidget *ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *screen = qobject_cast<const ViewController *>(ancestor))
            return screen;
    }
    return nullptr;
}

} // namespace

SettingTableCell::SettingTableCell(QWidget *parent)
    : TableViewCell(parent)
{
    setObjectName(identifier);
    setSelectionStyle(SelectionStyle::None);

    cellBackgroundView = new QWidget(this);
    cellBackgroundView->setObjectName(QStringLiteral("cellBackgroundView"));
    cellBackgroundView->setAttribute(Qt::WA_StyledBackground);
    // Taps on the card select the row; only the switch keeps its own.
    cellBackgroundView->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(cellBackgroundView);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(14);
    m_icon = new QLabel(cellBackgroundView);
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_icon->setFixedSize(SettingIcons::tileSide, SettingIcons::tileSide);
    row->addWidget(m_icon);
    titleLabel = new QLabel(cellBackgroundView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    row->addWidget(titleLabel, 1);
    m_chevron = new QLabel(cellBackgroundView);
    m_chevron->setObjectName(QStringLiteral("chevronView"));
    m_chevron->setFixedSize(16, 16);
    row->addWidget(m_chevron);

    // A child of the card but not in its row layout; resizeEvent gives it its place.
    bottomBodderLineView = new QWidget(cellBackgroundView);
    bottomBodderLineView->setObjectName(QStringLiteral("bottomBodderLineView"));
    bottomBodderLineView->setAttribute(Qt::WA_StyledBackground);

    // The switch sits on the card but is not part of it, so that it still takes its touches.
    switcher = new CustomSwitch(this);
    switcher->setObjectName(QStringLiteral("switcher"));
    switcher->setAccessibleName(QStringLiteral("Dark theme"));
    switcher->setFixedSize(51, 31);
    switcher->hide();
    connect(switcher, &CustomSwitch::valueChanged, this, &SettingTableCell::switchAction);
}

void SettingTableCell::configure(SettingType type, bool firstInSection, bool lastInSection)
{
    // Every part is set in both directions here, shown or hidden, so a reused cell keeps nothing
    // of its former row.
    setting = type;
    titleLabel->setText(SettingTypeInfo::title(type));
    bottomBodderLineView->setHidden(lastInSection);

    // A row alone in its section is both first and last and gets all four corners. With two rows,
    // the first gets the top corners and the line, the second the bottom corners and no line.
    m_corners = {};
    if (firstInSection)
        m_corners |= ViewLayer::Corners(ViewLayer::topLeft | ViewLayer::topRight);
    if (lastInSection)
        m_corners |= ViewLayer::Corners(ViewLayer::bottomLeft | ViewLayer::bottomRight);

    const bool isThemeRow = type == SettingType::darkLightTheme;
    switcher->setVisible(isThemeRow);
    m_chevron->setVisible(!isThemeRow);
    if (isThemeRow)
        switcher->setIsOn(ThemeManager::currentTheme() == Theme::dark);
    // Comes last because applyColours reads the setting and corners stored above.
    applyColours();
}

void SettingTableCell::switchAction()
{
    const Theme chosen = switcher->isOn() ? Theme::dark : Theme::light;
    if (!Helper::setValue(static_cast<int>(chosen), PreferenceKeys::selectedTheme))
        qCDebug(lcDiagnostics) << "the theme could not be written; it holds for this run";
    // Emitted after the write, so a listener finds the new choice already stored; a failed write
    // is logged and the signal still goes out.
    Q_EMIT themeSwitched();
}

void SettingTableCell::applyColours()
{
    const ViewController *screen = screenOf(this);
    const auto colour = [screen](AppColor::Name name) { return ResultScreenTheme::colour(screen, name); };
    const qreal ratio = devicePixelRatioF();

    ThemeRoles::setStyleSheet(cellBackgroundView,
        QStringLiteral("#cellBackgroundView { background: @txtViewBgColor; %1 }")
            .arg(cornerStyle(m_corners, cornerRadius)));
    ThemeRoles::setStyleSheet(
        bottomBodderLineView, QStringLiteral("#bottomBodderLineView { background: @appDarkGray; }"));
    ResultScreenTheme::styleLabel(
        titleLabel, AppColor::appTextTitleColor, ResultScreenTheme::font(StandardSize::size15));
    // The type and pixel ratio are captured by value, so these builders do not follow later
    // changes to the cell. A new type or ratio needs another applyColours.
    const SettingType type = setting;
    ThemeRoles::setPixmap(m_icon, {tileColour(setting)},
        [type, ratio](const QColor &tile) { return SettingIcons::tile(type, tile, ratio); });
    ThemeRoles::setPixmap(m_chevron, {AppColor::appTextPlaceholder},
        [ratio](const QColor &chevron) { return SettingIcons::chevron(chevron, ratio); });
    // The switch draws its own tints.
    switcher->setOnTintColor(colour(AppColor::appGreen));
    // These are plain colours resolved for the screen at this moment, so applyColours has to run
    // again when the interface style changes.
    switcher->setOffTintColor(colour(AppColor::appGray));
}

void SettingTableCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const QRect card = rect().adjusted(sideInset, 0, -sideInset, 0);
    cellBackgroundView->setGeometry(card);
    // In the card's coordinates. For a cell 400 wide the card is 368 wide, and the line starts at
    // 58 and is 310 long, ending at the card's right edge.
    bottomBodderLineView->setGeometry(lineLeftInset, card.height() - 1, card.width() - lineLeftInset, 1);
    switcher->move(
        card.right() - 14 - switcher->width() + 1, card.top() + (card.height() - switcher->height()) / 2);
    // The switch and the card are siblings and overlap, so the switch has to be on top to be seen.
    switcher->raise();
}
