/*
 * Steps through a list of frames on a timer and draws the current one in the tint colour. New
 * frames or a new tint refill m_tinted from the unchanged originals in m_frames; the timer and
 * paintEvent work from m_tinted alone.
 */
#include "shell/widgets/FrameAnimationView.h"

#include <QPainter>
#include <cmath>

FrameAnimationView::FrameAnimationView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // With no frames the modulo below would divide by zero.
        if (m_tinted.isEmpty())
            return;
        m_current = (m_current + 1) % m_tinted.size();
        update();
    });
}

void FrameAnimationView::setAnimationImages(const QList<QImage> &frames)
{
    m_frames = frames;
    // Reset along with the list, since the old index could lie past the end of a shorter one.
    m_current = 0;
    retint();
    setAnimationDuration(m_duration);
}

void FrameAnimationView::setAnimationDuration(double seconds)
{
    m_duration = seconds;
    const int frames = std::max<qsizetype>(1, m_frames.size());
    // Twelve frames in one second give 83 ms each. The interval depends on the frame count, so
    // setAnimationImages comes back here after storing its list.
    m_timer.setInterval(std::max(1, static_cast<int>(std::lround(seconds * 1000.0 / frames))));
}

void FrameAnimationView::setTintColor(const QColor &colour)
{
    m_tint = colour;
    retint();
}

void FrameAnimationView::startAnimating()
{
    m_current = 0;
    m_timer.start();
    update();
}

void FrameAnimationView::stopAnimating()
{
    // The current frame stays on show; startAnimating begins again at the first.
    m_timer.stop();
}

void FrameAnimationView::retint()
{
    // Tinting once per frame up front keeps each step of the animation a plain image draw.
    m_tinted.clear();
    for (const QImage &frame : m_frames) {
        QImage tinted = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&tinted);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), m_tint);
        painter.end();
        m_tinted << tinted;
    }
    update();
}

void FrameAnimationView::paintEvent(QPaintEvent *)
{
    if (m_tinted.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &frame = m_tinted.at(m_current);
    // Only the proportions matter: a 200 by 100 frame in a 50 by 50 view is drawn 50 by 25,
    // centred.
    QSizeF size = frame.size();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, frame);
}
