#pragma once

#include "screens/create/TrackSlider.h"

#include <QApplication>
#include <QMouseEvent>

// Drives a TrackSlider the way a finger does: a press, moves and a release at the exact points
// that stand for slider values (fractions included, such as 30.9).
class SliderDriver
{
public:
    explicit SliderDriver(TrackSlider *slider)
        : m_slider(slider)
    {
    }

    void press(double value) { send(QEvent::MouseButtonPress, value, Qt::LeftButton, Qt::LeftButton); }
    void move(double value) { send(QEvent::MouseMove, value, Qt::NoButton, Qt::LeftButton); }
    void release(double value) { send(QEvent::MouseButtonRelease, value, Qt::LeftButton, Qt::NoButton); }

private:
    void send(QEvent::Type type, double value, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local(m_slider->positionForValue(value), m_slider->height() / 2.0);
        QMouseEvent event(type, local, m_slider->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_slider, &event);
    }

    TrackSlider *m_slider;
};
