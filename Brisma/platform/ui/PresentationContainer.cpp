/*
 * Hosts one presented screen in a layer over the window, filling it, as a sheet or in a popover
 * bubble, and moves it in and out. Both transitions drive applyProgress between 0 and 1, which
 * slides or fades the screen, and layoutController repeats the current step after a resize.
 * m_inPlace and m_leaving tell whether the layer is at rest, which decides if it covers what is
 * below and if an outside click may close it. transitionOut leaves the layer in the window;
 * discard or the deletion of the screen removes it.
 */
#include "platform/ui/PresentationContainer.h"

#include "platform/ui/PopoverBubble.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <utility>

using Style = ViewController::ModalPresentationStyle;

// The transition style is read once here, so changing it on the screen later does not affect this
// layer.
PresentationContainer::PresentationContainer(Window *window, ViewController *controller, Style style)
    : QWidget(window)
    , m_controller(controller)
    , m_window(window)
    , m_style(style)
    , m_transition(controller->modalTransitionStyle())
{
    setObjectName(QStringLiteral("presentationContainer"));
    if (m_style == Style::Popover) {
        m_bubble = new PopoverBubble(this);
        if (auto *popover = controller->popoverPresentationController())
            m_bubble->setFillColor(popover->backgroundColor());
        controller->hostIn(m_bubble);
        // The bubble paints the rounded background; a square one would show at the corners.
        controller->setAutoFillBackground(false);
        connect(
            controller, &ViewController::preferredContentSizeChanged, this, [this] { layoutController(); });
    } else {
        controller->hostIn(this);
    }
    // The connection is kept so that discard() can cut it before it takes the layer down itself.
    m_controllerGone = connect(controller, &QObject::destroyed, this, [this] {
        // The screen was deleted while presented: the layer goes with it.
        if (m_window)
            m_window->removeLayer(this);
        deleteLater();
    });
    window->addLayer(this);
    layoutController();
}

PresentationContainer::~PresentationContainer()
{
    // The animation's callbacks capture this object and must not run after it.
    if (m_animation)
        m_animation->stop();
}

bool PresentationContainer::coversBelow() const
{
    // During a slide the screens below are still partly in view, so only a full screen at rest
    // counts as covering them.
    return m_style == Style::FullScreen && m_inPlace && !m_leaving;
}

QRect PresentationContainer::restingRect() const
{
    if (m_style == Style::PageSheet)
        return rect().adjusted(0, pageSheetTopInset, 0, 0);
    return rect();
}

void PresentationContainer::layoutController()
{
    if (!m_controller)
        return;
    if (m_style == Style::Popover) {
        auto *popover = m_controller->popoverPresentationController();
        QRect anchor;
        // A source view that is missing or in another window leaves the anchor null, and the
        // bubble is then centred without an arrow.
        if (QWidget *source = popover->sourceView(); source && source->window() == window()) {
            const QRect local = popover->sourceRect().isValid() ? popover->sourceRect() : source->rect();
            // Mapped first to the window and then to this layer by taking off the layer's own
            // origin. With the layer at (0, 30), the window point (100, 80) becomes (100, 50).
            anchor = QRect(source->mapTo(window(), local.topLeft()), local.size());
            anchor.translate(-mapTo(window(), QPoint(0, 0)));
        }
        const auto placement = PopoverBubble::place(
            rect(), anchor, m_controller->preferredContentSize(), popover->permittedArrowDirections());
        popover->setArrowDirection(placement.direction);
        m_bubble->setPlacement(placement);
        // The screen is hosted in the bubble, so it takes the bubble's coordinates and not the
        // layer's.
        m_controller->setGeometry(m_bubble->contentRect());
        return;
    }
    // Applying the current progress again keeps a resize in mid-transition from making the screen
    // jump to its resting place.
    applyProgress(m_progress);
}

void PresentationContainer::applyProgress(double progress)
{
    m_progress = progress;
    if (!m_controller)
        return;
    const bool slides
        = m_style != Style::Popover && m_transition == ViewController::ModalTransitionStyle::CoverVertical;
    if (slides) {
        QRect target = restingRect();
        // At progress 0 the top edge is at the layer's height, just out of view. With a height of
        // 800 and a resting top of 40, progress 0.25 shifts by 0.75 * 760 = 570, so the top is at
        // 610.
        target.translate(0, static_cast<int>((1.0 - progress) * (height() - target.top())));
        m_controller->setGeometry(target);
        ViewAlpha::setAlpha(this, 1.0);
    } else {
        // A popover's geometry comes from layoutController alone; here it only fades.
        if (m_style != Style::Popover)
            m_controller->setGeometry(restingRect());
        ViewAlpha::setAlpha(this, progress);
    }
    // The dimming painted behind a sheet follows the progress.
    if (m_style == Style::PageSheet)
        update();
}

void PresentationContainer::transitionIn(bool animated, std::function<void()> done)
{
    m_leaving = false;
    // Puts the screen at its starting point before the animation begins, so it does not show at
    // its resting place first.
    applyProgress(0.0);
    m_animation = ViewAnimation::animate(
        this, animated ? ViewAnimation::defaultDuration : 0.0, [this](double p) { applyProgress(p); },
        [this, done] {
            // Set ahead of the window's update, because coversBelow() depends on it.
            m_inPlace = true;
            if (m_window)
                m_window->updateLayerVisibility();
            if (done)
                done();
        });
}

void PresentationContainer::prepareToLeave()
{
    // May be called ahead of transitionOut, which calls it again; the second call does nothing.
    if (m_leaving)
        return;
    // Finished before the flags change, since the end handler of an entry sets m_inPlace, which
    // has to be false from here on. The window is then told, so that what lies below can show
    // while this layer leaves.
    finishTransition();
    m_leaving = true;
    m_inPlace = false;
    if (m_window)
        m_window->updateLayerVisibility();
}

void PresentationContainer::discard()
{
    // Cut first, so that a later deletion of the screen does not remove the layer a second time.
    // With the controller cleared, layout and progress calls return early until the deferred
    // deletion.
    disconnect(m_controllerGone);
    m_controller = nullptr;
    if (m_animation)
        m_animation->stop();
    hide();
    if (m_window)
        m_window->removeLayer(this);
    deleteLater();
}

void PresentationContainer::transitionOut(bool animated, std::function<void()> done)
{
    prepareToLeave();
    // Runs the progress backwards from 1 to 0, so the entry's geometry serves for leaving too.
    m_animation = ViewAnimation::animate(
        this, animated ? ViewAnimation::defaultDuration : 0.0, [this](double p) { applyProgress(1.0 - p); },
        [done] {
            if (done)
                done();
        },
        QEasingCurve::InOutCubic);
}

void PresentationContainer::finishTransition()
{
    if (m_animation)
        ViewAnimation::finish(m_animation);
}

void PresentationContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutController();
}

void PresentationContainer::paintEvent(QPaintEvent *)
{
    if (m_style != Style::PageSheet)
        return;
    QPainter painter(this);
    QColor dim = ToolkitColors::current().dimming;
    // The shade's own opacity is scaled: 0.4 becomes 0.2 halfway through.
    dim.setAlphaF(dim.alphaF() * m_progress);
    painter.fillRect(rect(), dim);
}

namespace {

// Delivers a copy of the event with its position in the target's coordinates. sendEvent is
// synchronous and does not take ownership, so the copy can live on the stack.
void sendMouse(QWidget *target, const QMouseEvent *event, const QPoint &windowPoint)
{
    const QPointF local = target->mapFrom(target->window(), windowPoint);
    QMouseEvent copy(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
        event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
}

} // namespace

void PresentationContainer::mousePressEvent(QMouseEvent *event)
{
    // Touches on a layer never reach the screens below it, except a click outside a popover.
    event->accept();
    m_clickedBelow = nullptr;
    if (m_style != Style::Popover || m_bubble->geometry().contains(event->position().toPoint()) || !m_window)
        return;
    // What lies under the click once this layer is out of the way.
    const QPoint windowPoint = mapTo(m_window, event->position().toPoint());
    // childAt skips widgets with this attribute, so it finds what is under the layer. It is reset
    // at once because the popover may stay open and must go on catching clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointer<QWidget> below = m_window->childAt(windowPoint);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Closing can delete this layer or the widget below before handleTapOutside returns, so both
    // are watched.
    const QPointer<PresentationContainer> self(this);
    handleTapOutside();
    if (!self) {
        // Gone at once (no transition): the release finds what lies below by itself.
        if (below)
            sendMouse(below, event, windowPoint);
        return;
    }
    if (!m_leaving || !below || below == this || isAncestorOf(below))
        return; // kept open by its delegate
    // The closing layer no longer stands in the way of the release either.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Remembered so that the release goes to the widget that got the press, wherever the pointer
    // is by then.
    m_clickedBelow = below;
    sendMouse(below, event, windowPoint);
}

void PresentationContainer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Taken and cleared in one step, so a press is matched by one release at most.
    if (QWidget *below = std::exchange(m_clickedBelow, nullptr).data(); below && m_window)
        sendMouse(below, event, mapTo(m_window, event->position().toPoint()));
}

void PresentationContainer::handleTapOutside()
{
    // A click while the popover is still appearing or already leaving does not close it.
    if (!m_controller || m_leaving || !m_inPlace)
        return;
    auto *popover = m_controller->popoverPresentationController();
    auto *delegate = popover->delegate();
    // Without a delegate nothing can object and the popover closes.
    if (delegate && !delegate->presentationControllerShouldDismiss(popover))
        return;
    if (delegate)
        delegate->presentationControllerWillDismiss(popover);
    // The popover settings are a child of the screen and may be gone when the dismissal ends. The
    // delegate is looked up again then, since it may have changed in the meantime.
    QPointer<PopoverPresentationController> guard(popover);
    m_controller->dismiss(true, [guard] {
        if (!guard)
            return;
        if (auto *lateDelegate = guard->delegate())
            lateDelegate->presentationControllerDidDismiss(guard);
    });
}
