/*
 * Paints a track with two optional images and slides a child thumb over it. layoutSubviews derives
 * the settled look from the properties and the current size, and many setters just store a value
 * and run it. toggle flips the state at once, blends from whatever is on show towards the new end,
 * and runs the layout again when the animation finishes. Until then m_isAnimating makes
 * layoutSubviews return early, so a change that depends on it waits for the thumb to arrive. The
 * shadow is handled apart from the layout and changes immediately.
 */
#include "shell/widgets/CustomSwitch.h"

#include "platform/ui/AccessibleMarks.h"
#include "shell/theme/Font.h"
#include "shell/widgets/CustomThumbView.h"
#include "shell/widgets/SpringCurve.h"

#include <QAccessible>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Each channel moves in a straight line: from 0 to 144, a progress of 0.5 gives 72. The clamp
// stops a progress outside 0 to 1 from going past either colour.
QColor mix(const QColor &from, const QColor &to, double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    const auto channel = [p](double a, double b) { return a + (b - a) * p; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
        static_cast<float>(channel(from.greenF(), to.greenF())),
        static_cast<float>(channel(from.blueF(), to.blueF())),
        static_cast<float>(channel(from.alphaF(), to.alphaF())));
}

QRectF centredOn(const QPointF &centre, const QSizeF &size)
{
    QRectF frame(QPointF(), size);
    frame.moveCenter(centre);
    return frame;
}

} // namespace

QColor CustomSwitch::defaultOnTintColor()
{
    return QColor(144, 202, 119);
}

CustomSwitch::CustomSwitch(QWidget *parent)
    : QWidget(parent)
    , m_onTintColor(defaultOnTintColor())
    , m_labelOff(new QLabel(QStringLiteral("Off"), this))
    , m_labelOn(new QLabel(QStringLiteral("On"), this))
    , m_thumbView(new CustomThumbView(this))
{
    AccessibleMarks::markSwitch(this);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    for (QLabel *label : {m_labelOff, m_labelOn}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Font {FontType::systemBold(), FontSize::custom(12.0)}.instance());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        // The labels go below the thumb, which has to cover whichever one it slides over.
        label->lower();
    }
    applyThumbShadow();
    resize(sizeHint());
    // A widget that is not shown yet gets its resize event only on showing, so the layout is run
    // by hand to have valid positions at once.
    layoutSubviews();
}

CustomSwitch::~CustomSwitch() = default;

void CustomSwitch::setIsOn(bool on)
{
    // Stopping before the end does not emit finished, so a toggle that was still under way sends
    // no valueChanged.
    if (m_animation)
        m_animation->stop();
    // Cleared before layoutSubviews, which would otherwise return at once and leave the thumb
    // midway.
    m_isAnimating = false;
    const bool changed = m_isOn != on;
    m_isOn = on;
    layoutSubviews();
    if (changed)
        announceState();
}

void CustomSwitch::announceState()
{
    // The event tells which state changed, not its new value, so checked is set for turning off as
    // well.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
}

void CustomSwitch::setPadding(double padding)
{
    m_padding = padding;
    layoutSubviews();
}

void CustomSwitch::setOnTintColor(const QColor &colour)
{
    m_onTintColor = colour;
    layoutSubviews();
}

void CustomSwitch::setOffTintColor(const QColor &colour)
{
    m_offTintColor = colour;
    layoutSubviews();
}

void CustomSwitch::setCornerRadius(double fraction)
{
    m_privateCornerRadius = fraction;
    layoutSubviews();
}

void CustomSwitch::setThumbCornerRadius(double fraction)
{
    m_privateThumbCornerRadius = fraction;
    layoutSubviews();
}

void CustomSwitch::setThumbTintColor(const QColor &colour)
{
    m_thumbTintColor = colour;
    layoutSubviews();
}

void CustomSwitch::setThumbSize(const QSizeF &size)
{
    m_thumbSize = size;
    layoutSubviews();
}

void CustomSwitch::setThumbImage(const QImage &image)
{
    m_thumbImage = image;
    m_thumbView->setImage(image);
}

void CustomSwitch::setThumbImageAspectFit(bool fit)
{
    m_thumbView->setContentMode(
        fit ? CustomThumbView::ContentMode::scaleAspectFit : CustomThumbView::ContentMode::scaleAspectFill);
}

void CustomSwitch::setOnImage(const QImage &image)
{
    m_onImage = image;
    layoutSubviews();
}

void CustomSwitch::setOffImage(const QImage &image)
{
    m_offImage = image;
    layoutSubviews();
}

void CustomSwitch::setThumbShadowColor(const QColor &colour)
{
    m_thumbShadowColor = colour;
    applyThumbShadow();
}

void CustomSwitch::setThumbShadowOffset(const QPointF &offset)
{
    m_thumbShadowOffset = offset;
    applyThumbShadow();
}

void CustomSwitch::setThumbShaddowRadius(double radius)
{
    m_thumbShaddowRadius = radius;
    applyThumbShadow();
}

void CustomSwitch::setThumbShaddowOppacity(double opacity)
{
    m_thumbShaddowOppacity = opacity;
    applyThumbShadow();
}

void CustomSwitch::setAreLabelsShown(bool shown)
{
    m_areLabelsShown = shown;
    layoutSubviews();
}

QSizeF CustomSwitch::effectiveThumbSize() const
{
    // A size with either side at zero or below counts as empty. At a height of 31 the thumb is
    // then 29 by 29.
    if (!m_thumbSize.isEmpty())
        return m_thumbSize;
    return QSizeF(height() - 2.0, height() - 2.0);
}

QRectF CustomSwitch::onImageViewFrame() const
{
    const QSizeF thumb = effectiveThumbSize();
    // m_onPoint is the thumb's top left corner, so half a thumb is added: (21, 1) with a 29-point
    // thumb gives the centre (35.5, 15.5).
    return centredOn(
        m_onPoint + QPointF(thumb.width() / 2.0, thumb.height() / 2.0), m_onImage.deviceIndependentSize());
}

QRectF CustomSwitch::offImageViewFrame() const
{
    const QSizeF thumb = effectiveThumbSize();
    return centredOn(
        m_offPoint + QPointF(thumb.width() / 2.0, thumb.height() / 2.0), m_offImage.deviceIndependentSize());
}

void CustomSwitch::layoutSubviews()
{
    if (m_isAnimating)
        return;
    m_trackColor = m_isOn ? m_onTintColor : m_offTintColor;

    const QSizeF thumb = effectiveThumbSize();
    const double y = (height() - thumb.height()) / 2.0;
    // At 51 by 31 with a padding of 1 and a 29-point thumb, y is 1, the on position is x = 51 - 29
    // - 1 = 21 and the off position is x = 1.
    m_onPoint = QPointF(width() - thumb.width() - m_padding, y);
    m_offPoint = QPointF(m_padding, y);
    placeThumb(m_isOn ? m_onPoint : m_offPoint);
    m_thumbView->setCornerRadius(thumb.height() * m_privateThumbCornerRadius);
    m_thumbView->setTintColor(m_thumbTintColor);

    const double labelWidth = width() / 2.0 - 2.0 * m_padding;
    // The on label lies on the left and the off label on the right, each on the side the thumb
    // leaves free in that state.
    m_labelOn->setGeometry(QRectF(0.0, 0.0, labelWidth, height()).toRect());
    m_labelOff->setGeometry(QRectF(width() - labelWidth, 0.0, labelWidth, height()).toRect());
    m_labelOn->setVisible(m_areLabelsShown);
    m_labelOff->setVisible(m_areLabelsShown);

    // The images work only as a pair: while one of them is missing, both stay invisible.
    const bool images = !m_onImage.isNull() && !m_offImage.isNull();
    m_onImageAlpha = images && m_isOn ? 1.0 : 0.0;
    m_offImageAlpha = images && !m_isOn ? 1.0 : 0.0;
    update();
}

void CustomSwitch::placeThumb(const QPointF &origin)
{
    // The exact origin is kept because the widget's geometry is rounded to whole pixels; toggle
    // starts from this value.
    m_thumbOrigin = origin;
    const QSizeF thumb = effectiveThumbSize();
    m_thumbView->setGeometry(QRectF(origin, thumb).toRect());
}

void CustomSwitch::applyThumbShadow()
{
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(m_thumbView->graphicsEffect());
    // The effect is created once and then adjusted; the thumb view owns it.
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(m_thumbView);
        m_thumbView->setGraphicsEffect(shadow);
    }
    QColor colour = m_thumbShadowColor;
    colour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(m_thumbShaddowOppacity, 0.0, 1.0)));
    shadow->setColor(colour);
    shadow->setOffset(m_thumbShadowOffset);
    // The blur radius counts the whole spread, a layer's shadow radius only half of it.
    shadow->setBlurRadius(m_thumbShaddowRadius * 2.0);
}

void CustomSwitch::toggle()
{
    const QPointF from = m_thumbOrigin;
    const QColor fromColour = m_trackColor;
    const double fromOnAlpha = m_onImageAlpha;
    const double fromOffAlpha = m_offImageAlpha;
    if (m_animation)
        m_animation->stop(); // the new animation starts from wherever the thumb is now

    // The state changes before the thumb moves, so isOn() already gives the new value during the
    // slide, and a second toggle turns back from the current spot.
    m_isOn = !m_isOn;
    m_isAnimating = true;
    announceState();
    const QPointF to = m_isOn ? m_onPoint : m_offPoint;
    const QColor toColour = m_isOn ? m_onTintColor : m_offTintColor;
    const bool images = !m_onImage.isNull() && !m_offImage.isNull();
    const double toOnAlpha = images && m_isOn ? 1.0 : 0.0;
    const double toOffAlpha = images && !m_isOn ? 1.0 : 0.0;

    // On the way from x = 21 to x = 1, a progress of 0.5 puts the thumb at 11. Only the colour and
    // the fades are held within 0 to 1; a curve that overshoots carries the thumb past its end
    // point.
    const auto step = [=, this](double progress) {
        placeThumb(from + (to - from) * progress);
        m_trackColor = mix(fromColour, toColour, progress);
        const double fade = std::clamp(progress, 0.0, 1.0);
        m_onImageAlpha = fromOnAlpha + (toOnAlpha - fromOnAlpha) * fade;
        m_offImageAlpha = fromOffAlpha + (toOffAlpha - fromOffAlpha) * fade;
        update();
    };
    const auto finish = [this] {
        // The flag is cleared first so that layoutSubviews runs and picks up what changed during
        // the slide. The signal comes last, so a slot finds the switch settled.
        m_isAnimating = false;
        layoutSubviews();
        Q_EMIT valueChanged(m_isOn);
    };

    // Without a duration the thumb jumps, and valueChanged is sent before toggle returns.
    if (m_animationDuration <= 0.0) {
        step(1.0);
        finish();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(static_cast<int>(std::lround(m_animationDuration * 1000.0)));
    animation->setEasingCurve(SpringCurve::curve());
    connect(animation, &QVariantAnimation::valueChanged, this,
        [step](const QVariant &value) { step(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, finish);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CustomSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = height() * m_privateCornerRadius;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, m_trackColor);

    if (m_onImageAlpha > 0.0) {
        painter.setOpacity(m_onImageAlpha);
        painter.drawImage(onImageViewFrame(), m_onImage);
    }
    // During a toggle both images can be partly visible. setOpacity replaces the earlier value, so
    // this image is not dimmed by the other one's fade.
    if (m_offImageAlpha > 0.0) {
        painter.setOpacity(m_offImageAlpha);
        painter.drawImage(offImageViewFrame(), m_offImage);
    }
}

void CustomSwitch::resizeEvent(QResizeEvent *)
{
    layoutSubviews();
}

void CustomSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    toggle();
}

void CustomSwitch::keyPressEvent(QKeyEvent *event)
{
    const bool turns
        = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that one is ignored; with another modifier
    // held, the key goes to the base class.
    if (!turns || !isEnabled() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    toggle();
}
