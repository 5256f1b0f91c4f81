/*
 * A horizontal slider that paints its track itself and carries its thumb as a child widget.
 * trackRect() is the shared basis: positionForValue() and valueForPosition() convert along it in
 * opposite directions, for painting and for the mouse. Mouse input goes through moveTo() and keys
 * through keyPressEvent(), and both emit valueChanged with a touch phase. Setting the value or
 * range from code moves the thumb without a signal.
 */
#include "screens/create/TrackSlider.h"

#include "shell/theme/AppColor.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

constexpr double trackThickness = 4.0;
constexpr int shadowMargin = 3;

// The round thumb, with a soft shadow below it. A child view of its own so that decorations
// added to the slider later can be kept underneath it.
class SliderThumb : public QWidget
{
public:
    explicit SliderThumb(QWidget *parent)
        : QWidget(parent)
    {
        // Presses on the thumb reach the slider, which does all the tracking.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The margin on each side leaves room for the shadow, since a widget cannot paint outside
        // its own rectangle.
        resize(TrackSlider::thumbDiameter + 2 * shadowMargin, TrackSlider::thumbDiameter + 2 * shadowMargin);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(shadowMargin, shadowMargin, TrackSlider::thumbDiameter, TrackSlider::thumbDiameter);
        QRadialGradient shadow(disc.center() + QPointF(0, 1.5), disc.width() / 2 + shadowMargin);
        shadow.setColorAt(0.75, QColor(0, 0, 0, 90));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawEllipse(
            disc.adjusted(-shadowMargin, -shadowMargin + 1.5, shadowMargin, shadowMargin + 1.5));
        // The disc is drawn last and covers the middle of the shadow, leaving a soft rim.
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc);
    }
};

} // namespace

TrackSlider::TrackSlider(QWidget *parent)
    : QWidget(parent)
{
    m_thumb = new SliderThumb(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(thumbDiameter);
    placeThumb();
}

void TrackSlider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered limits: 5 and 2
    // become 5 and 5. The current value is then clamped again.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void TrackSlider::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    placeThumb();
    update();
}

void TrackSlider::setMinimumTrackImage(const QImage &image)
{
    m_minimumTrack = image;
    update();
}

void TrackSlider::setMaximumTrackImage(const QImage &image)
{
    m_maximumTrack = image;
    update();
}

QRectF TrackSlider::trackRect() const
{
    // Half a thumb is kept free at both ends, so that the thumb's centre can reach the minimum and
    // maximum while the disc stays inside the widget.
    const double inset = thumbDiameter / 2.0;
    return QRectF(
        inset, (height() - trackThickness) / 2.0, std::max(0.0, width() - 2 * inset), trackThickness);
}

double TrackSlider::positionForValue(double value) const
{
    const QRectF track = trackRect();
    const double span = m_maximum - m_minimum;
    // In a range of 1 to 5 the value 2 lies at (2 - 1) / 4 = 0.25 of the track. An empty range
    // puts every value at the left end instead of dividing by zero.
    const double fraction = span > 0 ? (std::clamp(value, m_minimum, m_maximum) - m_minimum) / span : 0.0;
    return track.left() + fraction * track.width();
}

double TrackSlider::valueForPosition(double x) const
{
    const QRectF track = trackRect();
    if (track.width() <= 0)
        return m_minimum;
    // A pointer dragged past either end holds the value at that limit.
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

void TrackSlider::placeThumb()
{
    // No layout manages the thumb, so this has to run after every change of value, range or size.
    const double centre = positionForValue(m_value);
    m_thumb->move(int(std::lround(centre - m_thumb->width() / 2.0)), (height() - m_thumb->height()) / 2);
    m_thumb->raise();
}

void TrackSlider::drawTrackPiece(QPainter &painter, const QImage &image, const QRectF &rect) const
{
    if (rect.width() <= 0)
        return;
    if (image.isNull())
        return;
    // Three slices, so that the rounded ends keep their shape however long the piece is.
    const int cap = std::min(image.height() / 2, image.width() / 2);
    // The ends are measured twice, in image pixels and in widget units: a 40 × 12 image has caps
    // of 6 pixels, drawn 2 wide on a piece 4 high. On a piece narrower than its height the caps
    // shrink to half its width, so that they do not overlap.
    const double logicalCap = std::min(rect.height() / 2, rect.width() / 2);
    const QRect source = image.rect();
    painter.drawImage(QRectF(rect.left(), rect.top(), logicalCap, rect.height()), image,
        QRectF(0, 0, cap, source.height()));
    painter.drawImage(
        QRectF(rect.left() + logicalCap, rect.top(), rect.width() - 2 * logicalCap, rect.height()), image,
        QRectF(cap, 0, source.width() - 2 * cap, source.height()));
    painter.drawImage(QRectF(rect.right() - logicalCap, rect.top(), logicalCap, rect.height()), image,
        QRectF(source.width() - cap, 0, cap, source.height()));
}

void TrackSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Widened by half the thickness, 2 at each end, so that at the minimum or maximum the shorter
    // piece still has a width of 2 and the rounded ends lie beyond the thumb's centre.
    const QRectF track = trackRect().adjusted(-trackThickness / 2, 0, trackThickness / 2, 0);
    const double split = positionForValue(m_value);
    const QRectF left(track.left(), track.top(), split - track.left(), track.height());
    const QRectF right(split, track.top(), track.right() - split, track.height());
    if (m_minimumTrack.isNull() || m_maximumTrack.isNull()) {
        // Without the track images the slider still reads: the filled part in the accent colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::color(AppColor::appGray, this));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        painter.setBrush(AppColor::color(AppColor::appBlueColor, this));
        painter.drawRoundedRect(left, track.height() / 2, track.height() / 2);
        return;
    }
    drawTrackPiece(painter, m_maximumTrack, right);
    drawTrackPiece(painter, m_minimumTrack, left);
    if (hasFocus()) {
        QColor ring = AppColor::color(AppColor::appBlueColor, this);
        ring.setAlphaF(0.35f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring is centred on the split, where the thumb sits, and is 3 larger in radius, so
        // that it shows around the disc.
        const QPointF centre(split, height() / 2.0);
        painter.drawEllipse(centre, thumbDiameter / 2.0 + 3, thumbDiameter / 2.0 + 3);
    }
}

void TrackSlider::moveTo(double x, TouchPhase phase)
{
    m_value = valueForPosition(x);
    placeThumb();
    update();
    // Emitted last, when value and thumb already agree, and also when the value did not change, so
    // that listeners still get the began and ended phases of a press without movement.
    Q_EMIT valueChanged(m_value, phase);
}

void TrackSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The thumb jumps to the pointer at once. Moves and the release count only while this flag is
    // set.
    m_tracking = true;
    moveTo(event->position().x(), TouchPhase::began);
}

void TrackSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    moveTo(event->position().x(), TouchPhase::moved);
}

void TrackSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (!m_tracking || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_tracking = false;
    moveTo(event->position().x(), TouchPhase::ended);
}

void TrackSlider::keyPressEvent(QKeyEvent *event)
{
    double delta = 0.0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        delta = -1.0;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        delta = 1.0;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Between whole numbers a key goes to the next one in its direction: from 3.4, Right gives 3 +
    // 1 = 4 and Left gives 4 - 1 = 3. From 3 they give 4 and 2.
    const double whole = delta < 0 ? std::ceil(m_value) : std::floor(m_value);
    const double target = std::clamp(whole + delta, m_minimum, m_maximum);
    // At the end of the range the key changes nothing and nothing is reported.
    if (target == m_value)
        return;
    setValue(target);
    // setValue() is silent, so the signal is sent here. A key press is a complete change and comes
    // as ended, without a began before it.
    Q_EMIT valueChanged(m_value, TouchPhase::ended);
}

void TrackSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The track depends on the widget's size, so the same value now lies at another position.
    placeThumb();
}

void TrackSlider::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Tick marks and other decorations go underneath the thumb.
    const bool placed = event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished;
    // The thumb's own ChildAdded arrives while it is still being constructed, before m_thumb is
    // assigned, hence the null check.
    if (placed && m_thumb && event->child() != m_thumb)
        m_thumb->raise();
}
