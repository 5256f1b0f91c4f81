/*
 * Draws two pictures and turns mouse and keyboard input into a slider position between 0 and 1.
 * Mouse input goes through slideTo, which turns an x position into a share of the picture frame;
 * the arrow keys change the share directly. Both end in setSliderPosition, which bounds the value,
 * tells accessibility and asks for a repaint. Painting and slideTo must work out the same frame,
 * or the line would not stand under the mouse.
 */
#include "screens/library/ComparePictureView.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

ComparePictureView::ComparePictureView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comparePictureView"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(200);
    setAccessibleName(tr("The two pictures"));
}

void ComparePictureView::setPictures(const QImage &left, const QImage &right)
{
    m_left = left;
    m_right = right;
    update();
}

void ComparePictureView::setLeft(const QImage &picture)
{
    m_left = picture;
    update();
}

void ComparePictureView::setRight(const QImage &picture)
{
    m_right = picture;
    update();
}

void ComparePictureView::setMode(Mode mode)
{
    m_mode = mode;
    setCursor(mode == Mode::slider ? Qt::SplitHCursor : Qt::ArrowCursor);
    setAccessibleDescription(mode == Mode::slider ? tr("Slider: left and right arrows move it") : QString());
    update();
}

void ComparePictureView::setSliderPosition(double position)
{
    const double bounded = std::clamp(position, 0.0, 1.0);
    // A key press at either end stops here, as 1.05 is bounded to 1.0 again, so there is no
    // repaint and no accessibility event.
    if (bounded == m_slider)
        return;
    m_slider = bounded;
    QAccessibleValueChangeEvent changed(this, m_slider);
    QAccessible::updateAccessibility(&changed);
    update();
}

QRectF ComparePictureView::fitted(const QImage &picture, const QRectF &area)
{
    // The area itself comes back when there is no picture to measure, which also avoids dividing
    // by a zero size below.
    if (picture.isNull() || area.isEmpty())
        return area;
    const QSizeF own = picture.deviceIndependentSize();
    // The 1.0 keeps small pictures from being enlarged. A 400 by 200 picture in a 200 by 200 area
    // gets the scale 0.5, so it is drawn 200 by 100 and starts 50 below the top.
    const double scale = std::min({area.width() / own.width(), area.height() / own.height(), 1.0});
    const QSizeF size = own * scale;
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
        size.height());
}

void ComparePictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_mode == Mode::sideBySide) {
        // The 8 is the gap between the halves: at a width of 408 each is 200 wide and the right
        // one starts at 208.
        const double half = (area.width() - 8) / 2;
        const QRectF leftArea(area.left(), area.top(), half, area.height());
        const QRectF rightArea(area.right() - half, area.top(), half, area.height());
        if (!m_left.isNull())
            painter.drawImage(fitted(m_left, leftArea), m_left);
        if (!m_right.isNull())
            painter.drawImage(fitted(m_right, rightArea), m_right);
        return;
    }
    // One frame for both, the first picture's: the second is drawn into it and uncovered up to
    // the slider.
    const QRectF frame = fitted(m_left.isNull() ? m_right : m_left, area);
    if (!m_left.isNull())
        painter.drawImage(frame, m_left);
    const double split = frame.left() + frame.width() * m_slider;
    if (!m_right.isNull()) {
        painter.save();
        // The second picture is drawn at full frame size and merely clipped, so it does not shift
        // or stretch as the slider moves. The save and restore around it keep the clip off the
        // line and knob.
        painter.setClipRect(QRectF(frame.left(), frame.top(), split - frame.left(), frame.height()));
        painter.drawImage(frame, m_right);
        painter.restore();
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(split, frame.top()), QPointF(split, frame.bottom()));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(split, frame.center().y()), 8, 8);
}

void ComparePictureView::slideTo(double x)
{
    // With the frame starting at 50 and 200 wide, x = 100 gives 0.25. A position outside the frame
    // gives a share below 0 or above 1, which setSliderPosition bounds.
    const QRectF frame = fitted(m_left.isNull() ? m_right : m_left, rect());
    if (frame.width() > 0)
        setSliderPosition((x - frame.left()) / frame.width());
}

void ComparePictureView::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == Mode::slider)
        slideTo(event->position().x());
    QWidget::mousePressEvent(event);
}

void ComparePictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mode == Mode::slider && (event->buttons() & Qt::LeftButton))
        slideTo(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void ComparePictureView::keyPressEvent(QKeyEvent *event)
{
    if (m_mode == Mode::slider && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // One press moves the slider by a twentieth of the frame's width.
        setSliderPosition(m_slider + (event->key() == Qt::Key_Left ? -0.05 : 0.05));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
