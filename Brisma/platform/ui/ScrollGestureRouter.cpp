/*
 * Turns left-button drags into scrolling for the scroll views around the pressed widget. One
 * filter on the application sees mouse events before their receivers do: a press collects
 * candidate views, a move past the threshold picks one and releases the pressed control, and the
 * button release passes on the drag's speed. Until a drag begins, events go through untouched, so
 * clicks still work; after that, moves and the release are consumed.
 */
#include "platform/ui/ScrollGestureRouter.h"

#include "platform/ui/ScrollView.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Controls whose own drags mean something (moving a slider, selecting text, scrolling their own
// text) keep them; a widget can ask for the same with the property "keepsDrags".
bool keepsDrags(QWidget *widget, const ScrollView *scrollView)
{
    // The walk ends before the scroll view, so only the pressed widget and the parents between the
    // two can claim the drag.
    for (QWidget *w = widget; w && w != scrollView; w = w->parentWidget()) {
        if (qobject_cast<QAbstractSlider *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractScrollArea *>(w) || w->property("keepsDrags").toBool())
            return true;
    }
    return false;
}

} // namespace

void ScrollGestureRouter::ensureInstalled()
{
    static ScrollGestureRouter *router = nullptr;
    // Before the application object exists nothing is installed, and a later call can still do it.
    // Further calls change nothing, so events are not filtered twice.
    if (router || !QCoreApplication::instance())
        return;
    router = new ScrollGestureRouter;
    router->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(router);
}

void ScrollGestureRouter::reset()
{
    m_pressed = nullptr;
    m_candidates.clear();
    m_active = nullptr;
    m_samples.clear();
}

QPointF ScrollGestureRouter::velocity() const
{
    // Over the last tenth of a second of the drag.
    if (m_samples.size() < 2)
        return {};
    const Sample &last = m_samples.last();
    // The oldest sample at most 100 ms before the last one is the start. With samples at 0, 150
    // and 240 ms it is the one at 150; 45 pixels in those 90 ms give 500 pixels per second. After
    // a pause only the last sample is recent enough, so the speed is zero.
    Sample first = m_samples.first();
    for (const Sample &sample : m_samples) {
        if (last.time - sample.time <= 100) {
            first = sample;
            break;
        }
    }
    const double seconds = std::max<qint64>(1, last.time - first.time) / 1000.0;
    if (last.time - first.time == 0)
        return {};
    return (last.position - first.position) / seconds;
}

bool ScrollGestureRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // The release sent below to the pressed control passes through this filter too; without the
    // flag it would end the drag that is just starting.
    if (m_cancelling || !watched->isWidgetType())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A mouse event travels up to the parents of a widget that ignores it; handle it once.
    if (event == m_lastEvent && mouse->timestamp() == m_lastTimestamp)
        return m_active != nullptr;
    // The time is kept along with the address because a later event can be created at the same
    // address.
    m_lastEvent = event;
    m_lastTimestamp = mouse->timestamp();
    auto *widget = static_cast<QWidget *>(watched);
    const QPointF position = mouse->globalPosition();

    if (type == QEvent::MouseButtonPress) {
        reset();
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Candidates are listed from the innermost view outwards. A control that keeps its drags
        // also lies inside every farther view, so the search can stop there.
        for (QWidget *ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
            if (auto *scrollView = qobject_cast<ScrollView *>(ancestor)) {
                if (keepsDrags(widget, scrollView))
                    break;
                m_candidates.append(scrollView);
            }
        }
        if (m_candidates.isEmpty())
            return false;
        m_pressed = widget;
        m_pressPosition = position;
        m_lastPosition = position;
        m_clock.start();
        m_samples.append({0, position});
        return false;
    }

    if (m_candidates.isEmpty())
        return false;

    if (type == QEvent::MouseMove) {
        // The button was let go without a release arriving here, so the gesture is dropped.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            reset();
            return false;
        }
        if (!m_active) {
            const QPointF moved = position - m_pressPosition;
            if (std::abs(moved.x()) < dragThreshold && std::abs(moved.y()) < dragThreshold)
                return false;
            // The larger movement decides the direction: (12, -30) is vertical, and so is a tie.
            // The nearest enabled view that can scroll that way takes the drag.
            const bool horizontal = std::abs(moved.x()) > std::abs(moved.y());
            for (const auto &candidate : m_candidates) {
                if (candidate && candidate->isScrollEnabled()
                    && (horizontal ? candidate->canScrollHorizontally() : candidate->canScrollVertically())) {
                    m_active = candidate;
                    break;
                }
            }
            if (!m_active) {
                reset();
                return false;
            }
            if (m_pressed) {
                // The control under the press lets go outside itself: no click.
                m_cancelling = true;
                QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-100000, -100000),
                    QPointF(-100000, -100000), Qt::LeftButton, Qt::NoButton, mouse->modifiers());
                QCoreApplication::sendEvent(m_pressed, &cancel);
                m_cancelling = false;
            }
            m_active->beginDrag();
            // Counting from the press makes the first step include the threshold distance: pressed
            // at y 300 and now at 288, the content moves by -12 and stays under the pointer.
            m_lastPosition = m_pressPosition;
        }
        if (m_active)
            m_active->dragBy(position - m_lastPosition);
        m_lastPosition = position;
        m_samples.append({m_clock.elapsed(), position});
        // Keeps the list short during a long drag; only the newest samples matter for the speed.
        while (m_samples.size() > 20)
            m_samples.removeFirst();
        return true;
    }

    // Release
    if (!m_active) {
        // No drag began, so the release goes on to the control and can become a click.
        reset();
        return false;
    }
    m_samples.append({m_clock.elapsed(), position});
    // The speed must be read before reset() clears the samples, and the view is kept aside for the
    // same reason. The router is then idle again by the time endDrag runs.
    const QPointF speed = velocity();
    QPointer<ScrollView> active = m_active;
    reset();
    if (active)
        active->endDrag(speed);
    return true;
}
