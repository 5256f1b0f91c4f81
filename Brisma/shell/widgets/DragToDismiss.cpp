/*
 * Turns mouse events on the handle into a pan: eventFilter measures the distance from the press,
 * panChanged moves the screen by it, and panEnded dismisses the screen or slides it back. Both pan
 * methods do nothing once the screen is gone.
 */
#include "shell/widgets/DragToDismiss.h"

#include "platform/Diagnostics.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"

#include <QMouseEvent>

DragToDismiss::DragToDismiss(ViewController *screen, QWidget *handle)
    : QObject(screen)
    , m_screen(screen)
    , m_handle(handle)
{
    if (handle)
        handle->installEventFilter(this);
}

void DragToDismiss::panChanged(double translationY)
{
    if (!m_screen || translationY <= 0.0)
        return;
    if (!m_dragging) {
        m_dragging = true;
        // Taken at the first downward move. Later moves count from here, so translations of 30 and
        // then 50 leave the screen 50 lower, not 80.
        m_restingPosition = m_screen->pos();
    }
    m_screen->move(m_restingPosition + QPoint(0, static_cast<int>(translationY)));
}

void DragToDismiss::panEnded(double translationY)
{
    if (!m_screen)
        return;
    qCDebug(lcDiagnostics) << "translationY " << translationY;
    const bool moved = m_dragging;
    m_dragging = false;
    // Exactly 160 still slides back.
    if (translationY > dismissDistance) {
        m_screen->dismiss(true);
        return;
    }
    if (!moved)
        return;
    const QPoint from = m_screen->pos();
    const QPoint to = m_restingPosition;
    ViewAnimation::animate(m_screen, 0.3, [screen = m_screen, from, to](double progress) {
        if (screen)
            screen->move(from + (to - from) * progress);
    });
}

bool DragToDismiss::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Global coordinates are used because a handle that moves along with the screen would
        // shift local ones.
        m_pressY = static_cast<QMouseEvent *>(event)->globalPosition().y();
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)
            panChanged(static_cast<QMouseEvent *>(event)->globalPosition().y() - m_pressY);
        break;
    case QEvent::MouseButtonRelease:
        panEnded(static_cast<QMouseEvent *>(event)->globalPosition().y() - m_pressY);
        break;
    default:
        break;
    }
    // The event is only observed here; the handle still receives it.
    return QObject::eventFilter(watched, event);
}
