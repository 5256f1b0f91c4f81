#include "platform/ui/KeyboardCommands.h"

#include "platform/ui/FocusChain.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

KeyboardCommands::KeyboardCommands(Window *window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

KeyboardCommands::~KeyboardCommands()
{
    qApp->removeEventFilter(this);
}

QWidget *KeyboardCommands::topArea() const
{
    if (QWidget *overlay = m_window->blockingOverlay())
        return overlay;
    const QList<PresentationContainer *> layers = m_window->layers();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if ((*it)->isVisible() && (*it)->controller() && !(*it)->controller()->isBeingDismissed())
            return *it;
    }
    return m_window->rootViewController();
}

void KeyboardCommands::layerAdded(PresentationContainer *layer)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_window->isAncestorOf(focus) || layer->isAncestorOf(focus))
        return;
    // Wherever the focus goes meanwhile, it comes back here when the layer leaves.
    layer->focusBelow = focus;
    // A popover leaves it on the control it points at until Tab moves it in; any other layer
    // takes it to its first control once it is laid out and shown.
    if (layer->style() == ViewController::ModalPresentationStyle::Popover)
        return;
    focus->clearFocus();
    QPointer<PresentationContainer> guard(layer);
    QMetaObject::invokeMethod(
        this,
        [this, guard] {
            QWidget *now = QApplication::focusWidget();
            if (guard && guard->isVisible() && topArea() == guard && !(now && guard->isAncestorOf(now)))
                FocusChain::moveInto(guard);
        },
        Qt::QueuedConnection);
}

void KeyboardCommands::layerRemoved(PresentationContainer *layer)
{
    QWidget *restored = layer ? layer->focusBelow.data() : nullptr;
    QWidget *area = topArea();
    if (restored && area && area->isAncestorOf(restored) && restored->isVisible() && restored->isEnabled()) {
        restored->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The control that had it is gone or hidden: the focus must not stay in the layer that left.
    QWidget *focus = area ? FocusChain::focusOf(area) : nullptr;
    if (area && layer && (!focus || !focus->isVisible()))
        FocusChain::moveInto(area);
}

bool KeyboardCommands::moveFocus(bool next)
{
    QWidget *area = topArea();
    if (!area)
        return false;
    QWidget *start = QApplication::focusWidget();
    if (!start || !area->isAncestorOf(start))
        start = area;
    QWidget *widget = start;
    do {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (FocusChain::takesTabFocus(widget, area)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (widget && widget != start);
    return false;
}

bool KeyboardCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_offering)
        return false;
    // A key event climbs from the focus widget through its parents: it is looked at once, where
    // it starts.
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (!widget || widget->window() != m_window || (focus ? widget != focus : widget != m_window))
        return false;
    return handleKey(static_cast<QKeyEvent *>(event));
}

bool KeyboardCommands::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        moveFocus(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            if (button && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        break;
    default:
        break;
    }
    const bool command = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Left
        || event->key() == Qt::Key_Right
        || ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (modifiers & Qt::ControlModifier));
    return command && offerToScreenOnTop(event);
}

bool KeyboardCommands::offerToScreenOnTop(QKeyEvent *event)
{
    ViewController *root = m_window->rootViewController();
    QWidget *top = root ? root->topMostViewController() : nullptr;
    // Nothing below an overlay that takes all input may act on a key, Escape least of all: a
    // screen that closed under the loader would take its generation with it.
    if (QWidget *overlay = m_window->blockingOverlay())
        top = overlay;
    if (!top)
        return false;
    // The screen on top sees the key before the widget with the focus, which may use it for
    // itself (a button moves the focus with the arrows) or sit below the screen on top.
    QKeyEvent offered(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
        ushort(event->count()));
    m_offering = true;
    QCoreApplication::sendEvent(top, &offered);
    m_offering = false;
    return offered.isAccepted();
}
