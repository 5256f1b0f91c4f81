/*
 * Shows a category's title and an arrow under a transparent button that takes the clicks.
 * configure() prepares the header for a section and keeps the index as a property of the button;
 * section() reads it back, and a tap sends it to the delegate. Each change of the arrow goes
 * through setArrowAngle(), which records the angle, so a new turn can start from there and a
 * palette change can redraw it. configure(), animateArrow() and prepareForReuse() stop a running
 * turn first, since it would go on writing angles of its own.
 */
#include "screens/library/ModifierCategoryHeaderView.h"

#include "platform/ui/ViewAnimation.h"
#include "screens/library/LibraryIcons.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTransform>

namespace {

constexpr int arrowSide = 18;
constexpr int sidePadding = 16;

} // namespace

ModifierCategoryHeaderView::ModifierCategoryHeaderView(QWidget *parent)
    : TableViewHeaderFooterView(parent)
{
    setObjectName(QStringLiteral("ModifierCategoryHeaderView"));
    // Qt paints a style sheet background on a QWidget subclass only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    downArrowImageView = new QLabel(this);
    downArrowImageView->setObjectName(QStringLiteral("downArrowImageView"));
    downArrowImageView->setAlignment(Qt::AlignCenter);
    // Over everything, so a tap anywhere on the header counts.
    headerViewButton = new QPushButton(this);
    headerViewButton->setObjectName(QStringLiteral("headerViewButton"));
    headerViewButton->setFlat(true);
    headerViewButton->setCursor(Qt::PointingHandCursor);
    headerViewButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(headerViewButton, &QPushButton::clicked, this, &ModifierCategoryHeaderView::headerViewTapAction);
    applyLook();
}

void ModifierCategoryHeaderView::configure(const QString &title, int section, bool open)
{
    m_title = title;
    headerViewButton->setProperty("section", section);
    headerViewButton->setAccessibleName(title);
    if (m_arrowAnimation)
        m_arrowAnimation->stop();
    setArrowAngle(open ? openArrowAngle : 0.0);
    // The new title reaches the label only through this call.
    applyLook();
}

int ModifierCategoryHeaderView::section() const
{
    // Before the first configure() the property is unset, and an invalid QVariant converts to 0.
    return headerViewButton->property("section").toInt();
}

void ModifierCategoryHeaderView::headerViewTapAction()
{
    if (delegate)
        delegate->sectionHeaderTapped(section());
}

void ModifierCategoryHeaderView::setArrowAngle(double radians)
{
    m_arrowAngle = radians;
    // The chevron is drawn afresh for every angle instead of turning the pixmap on show, so
    // smoothing losses do not add up over an animation. A positive angle turns clockwise on
    // screen: 1.57 points the arrow down.
    const QColor colour = AppColor::color(AppColor::appTextUltraLightGray, this);
    const QPixmap arrow = LibraryIcons::pixmap(LibraryIcons::Glyph::chevronRight, colour, arrowSide);
    downArrowImageView->setPixmap(
        arrow.transformed(QTransform().rotateRadians(radians), Qt::SmoothTransformation));
}

void ModifierCategoryHeaderView::animateArrow(double radians)
{
    if (m_arrowAnimation)
        m_arrowAnimation->stop();
    // Starting from the recorded angle keeps an interrupted turn smooth: a closing tap at 0.8 runs
    // from 0.8 to 0, with 0.4 at half way.
    const double from = m_arrowAngle;
    m_arrowAnimation = ViewAnimation::animate(this, arrowAnimationSeconds,
        [this, from, radians](double progress) { setArrowAngle(from + (radians - from) * progress); });
}

void ModifierCategoryHeaderView::prepareForReuse()
{
    if (m_arrowAnimation)
        m_arrowAnimation->stop();
}

void ModifierCategoryHeaderView::resizeEvent(QResizeEvent *event)
{
    TableViewHeaderFooterView::resizeEvent(event);
    // The box is 26 wide, enough for the 18 point arrow at any angle, as its diagonal is about
    // 25.5.
    const int arrowBox = arrowSide + 8;
    downArrowImageView->setGeometry(
        width() - sidePadding - arrowBox, (height() - arrowBox) / 2, arrowBox, arrowBox);
    // Leaves a gap of 8 before the arrow box: at a width of 320 the title covers 16 to 270 and the
    // box starts at 278. In a very narrow header the width stops at 0 instead of going negative.
    titleLabel->setGeometry(sidePadding, 0, qMax(0, width() - 2 * sidePadding - arrowBox - 8), height());
    headerViewButton->setGeometry(rect());
    headerViewButton->raise();
}

void ModifierCategoryHeaderView::changeEvent(QEvent *event)
{
    TableViewHeaderFooterView::changeEvent(event);
    // The arrow is a picture in the theme's colour.
    if (event->type() == QEvent::PaletteChange)
        setArrowAngle(m_arrowAngle);
}

void ModifierCategoryHeaderView::applyLook()
{
    AttributedText text;
    text.text = m_title;
    text.font = Font {FontType::installed(FontName::myRiadSemiBold), FontSize::standard(StandardSize::h3)}
                    .instance();
    text.kerning = 0.66;
    text.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    text.applyTo(titleLabel);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The light theme's ultra-light grey is unreadable on the header's grey band.
    ThemeRoles::setTextColor(
        titleLabel, ThemeRoles::Colour::byStyle(AppColor::appTextLightGray, AppColor::appTextUltraLightGray));
    ThemeRoles::setStyleSheet(
        this, QStringLiteral("ModifierCategoryHeaderView { background: @appGrayBackground; }"));
}
