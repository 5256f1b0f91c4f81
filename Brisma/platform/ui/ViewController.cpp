/*
 * Runs the life of a screen: loading, appearing, layout, presentation over other screens,
 * dismissal and interface style. Presented screens form a chain through m_presented and
 * m_presenting, each shown in a PresentationContainer layer of the window, while pages of a
 * container are linked by m_parentViewController. Window, style and dismissal target are found by
 * walking these links, so present() sets them up before loading the screen and leaveLayer() takes
 * them down again. Each appearance change is a begin call followed by an end call, and the end
 * usually comes from the completion of a layer transition.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/InterfaceStyleProperty.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPresentation, "brisma.ui.presentation", QtWarningMsg)

namespace {

// The style used where no screen up the chain sets one; it is shared by all windows and starts as
// Dark.
UserInterfaceStyle &defaultStyle()
{
    static UserInterfaceStyle style = UserInterfaceStyle::Dark;
    return style;
}

} // namespace

ViewController::ViewController(QWidget *keeper)
    : QWidget(nullptr)
{
    if (keeper) {
        m_keeper = keeper;
        // The keeper is not the Qt parent, so Qt would not delete this screen with it. Passing
        // this as context drops the connection if the screen goes first.
        m_keeperConnection = connect(keeper, &QObject::destroyed, this, [this] { delete this; });
    }
}

ViewController::~ViewController()
{
    // Whatever this screen still presents cannot stay on screen without it.
    QList<ViewController *> above;
    // The chain is collected before anything is released, because leaveLayer() clears the links
    // being walked. Prepending puts the top first: if this presents B and B presents C, the list
    // is C, B.
    for (ViewController *controller = m_presented; controller; controller = controller->m_presented)
        above.prepend(controller);
    for (ViewController *controller : above)
        controller->leaveLayer();
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before viewDidLoad(), so a nested call from there returns at once instead of loading
    // twice. The style property is also in place by then.
    m_viewLoaded = true;
    setProperty(interfaceStyleProperty, int(effectiveUserInterfaceStyle()));
    viewDidLoad();
}

// Moves to the Appearing or Disappearing state and calls the matching "will" hook, on this screen
// before its children. A change of direction midway is allowed: a screen that is Appearing goes
// straight to Disappearing and never gets viewDidAppear() for the abandoned change.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated call in the same direction stops here and is not forwarded to the children
        // either.
        if (m_appearState == AppearState::Appeared || m_appearState == AppearState::Appearing)
            return;
        loadViewIfNeeded();
        // A screen loaded before it was presented or pushed took the style in force then; the
        // screen that now hosts it may be in another.
        if (property(interfaceStyleProperty).toInt() != int(effectiveUserInterfaceStyle()))
            notifyStyleChanged();
        m_appearState = AppearState::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearState == AppearState::Disappeared || m_appearState == AppearState::Disappearing)
            return;
        m_appearState = AppearState::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController *child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

// Completes whichever change is under way, handing the "did" hook the animated flag remembered
// from the begin call. Without a begin before it nothing happens, so a surplus call does no harm.
void ViewController::endAppearanceTransition()
{
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (ViewController *child : appearanceChildren())
        child->endAppearanceTransition();
}

void ViewController::setNeedsLayout()
{
    // Posted rather than sent, so the layout pass runs when the event loop delivers it and not
    // inside the caller.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

// Lays out synchronously. The pass runs even if the layout had nothing pending, so
// viewDidLayoutSubviews() must cope with being called when no geometry changed.
void ViewController::layoutIfNeeded()
{
    if (layout())
        layout()->activate();
    runLayoutPass();
}

void ViewController::runLayoutPass()
{
    // The flag stops recursion when viewDidLayoutSubviews() resizes the screen or calls
    // layoutIfNeeded(). A setNeedsLayout() made there is posted, so it does bring another pass
    // later.
    if (!m_viewLoaded || m_inLayoutPass)
        return;
    m_inLayoutPass = true;
    viewDidLayoutSubviews();
    m_inLayoutPass = false;
}

namespace {

// Closes a screen the way its user would: a pushed screen goes back, a popover closes as a tap
// outside it would, another presented screen is dismissed. False when there is nothing to close.
bool closeFromKeyboard(ViewController *screen)
{
    NavigationController *navigation = screen->navigationController();
    // The bottom page of a stack has nothing to go back to, so it falls through to the search for
    // a presented ancestor.
    if (navigation && navigation->topViewController() == screen && navigation->viewControllers().size() > 1)
        return navigation->popViewController(true);
    // The screen with the focus is often a page inside the presented one, so the search climbs
    // through its containers to the first that was presented.
    for (ViewController *controller = screen; controller; controller = controller->parentViewController()) {
        if (!controller->presentingViewController())
            continue;
        // Already leaving: report the key as used, so that it does not travel on and close
        // something else.
        if (controller->isBeingDismissed())
            return true;
        Window *window = controller->hostWindow();
        // present() may have adapted a popover to another style. The layer's own style is
        // therefore compared as well, and an adapted popover is dismissed like any other screen.
        if (controller->modalPresentationStyle() == ViewController::ModalPresentationStyle::Popover
            && window) {
            for (PresentationContainer *layer : window->layers()) {
                if (layer->controller() == controller
                    && layer->style() == controller->modalPresentationStyle()) {
                    layer->handleTapOutside();
                    return true;
                }
            }
        }
        controller->dismiss(true);
        return true;
    }
    return false;
}

} // namespace

bool ViewController::event(QEvent *event)
{
    // The base class goes first: it applies the layout before the layout pass looks at it, and it
    // gives keyPressEvent() the chance to accept the key.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        runLayoutPass();
    if (event->type() == QEvent::KeyPress && !event->isAccepted()) {
        // Escape that this screen did not take closes it.
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out, while Escape with Shift, Control or another modifier is
        // left alone. When nothing could be closed the event stays unaccepted and Qt offers it to
        // the parent widget.
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            event->setAccepted(closeFromKeyboard(this));
    }
    return handled;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style)
{
    m_modalPresentationStyle = style;
    if (style == ModalPresentationStyle::Popover)
        popoverPresentationController();
}

void ViewController::setPreferredContentSize(const QSize &size)
{
    if (size == m_preferredContentSize)
        return;
    m_preferredContentSize = size;
    Q_EMIT preferredContentSizeChanged(size);
}

PopoverPresentationController *ViewController::popoverPresentationController()
{
    if (!m_popover)
        m_popover = new PopoverPresentationController(this);
    return m_popover;
}

// The search starts at the parent, so a navigation controller does not find itself, and the
// nearest enclosing one wins.
NavigationController *ViewController::navigationController() const
{
    for (ViewController *controller = m_parentViewController; controller;
         controller = controller->m_parentViewController) {
        if (auto *navigation = qobject_cast<NavigationController *>(controller))
            return navigation;
    }
    return nullptr;
}

// A presented screen finds its window through its layer, a page through its container, and a root
// by being the window's root. Null means the screen is not hosted in a window, and present()
// refuses to work from there.
Window *ViewController::hostWindow() const
{
    if (m_container)
        return qobject_cast<Window *>(m_container->parentWidget());
    if (m_parentViewController)
        return m_parentViewController->hostWindow();
    auto *window = qobject_cast<Window *>(parentWidget());
    if (window && window->rootViewController() == this)
        return window;
    return nullptr;
}

ViewController *ViewController::topMostViewController()
{
    // What this screen presents lies above its own children, so it is followed first. If it is on
    // its way out, the search continues with the visible child instead.
    if (m_presented && !m_presented->m_beingDismissed)
        return m_presented->topMostViewController();
    if (ViewController *child = visibleChildViewController())
        return child->topMostViewController();
    return this;
}

// Unlike topMostViewController(), this also counts a screen that is being dismissed; present()
// deals with that case itself.
ViewController *ViewController::lastPresented()
{
    ViewController *controller = this;
    while (controller->m_presented)
        controller = controller->m_presented;
    return controller;
}

void ViewController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

// Links the new screen to its presenter, loads it, gives it a layer and runs the transition. The
// appearance calls begin here and end in the transition's completion. A refused request returns
// without calling the completion.
void ViewController::present(ViewController *controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    Window *window = hostWindow();
    if (!window) {
        qCWarning(lcPresentation) << "Cannot present" << controller->metaObject()->className() << "from"
                                  << metaObject()->className() << "which is not in a window";
        return;
    }
    // A kept screen is still linked until its dismissal has ended, so it cannot be presented again
    // before then.
    if (controller->m_presenting || controller->m_container || controller->m_parentViewController) {
        qCWarning(lcPresentation) << "Cannot present" << controller->metaObject()->className()
                                  << "which is already on screen";
        return;
    }
    // Presenting from a screen that already presents one goes on top of what it presents.
    ViewController *presenter = lastPresented();
    // A screen that is leaving cannot carry another one, so its presenter takes over. That
    // replaces the presenter's m_presented while the old screen is still on its way out, which
    // leaveLayer() allows for.
    if (presenter->m_beingDismissed)
        presenter = presenter->m_presenting ? presenter->m_presenting.data() : this;

    ModalPresentationStyle style = controller->m_modalPresentationStyle;
    if (style == ModalPresentationStyle::Popover) {
        auto *popover = controller->popoverPresentationController();
        // Without a delegate a popover becomes a PageSheet. A delegate that answers None keeps the
        // bubble.
        const auto adapted = popover->delegate() ? popover->delegate()->adaptivePresentationStyle(popover)
                                                 : ModalPresentationStyle::PageSheet;
        if (adapted != ModalPresentationStyle::None)
            style = adapted;
    }
    if (style == ModalPresentationStyle::None)
        style = ModalPresentationStyle::FullScreen;

    // Linked before loading, so that the screen inherits its presenter's style in viewDidLoad().
    // The layer comes after, so hostWindow() is still null at that point.
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    controller->m_beingPresented = true;
    controller->loadViewIfNeeded();
    auto *container = new PresentationContainer(window, controller, style);
    controller->m_container = container;

    // In a hidden window the screen is linked and layered as usual, but no appearance calls are
    // made here.
    const bool onScreen = window->isVisible();
    QList<QPointer<ViewController>> covered;
    // Only FullScreen makes the screens below disappear. Those already gone are left out, so the
    // completion ends only the changes begun here.
    if (onScreen && style == ModalPresentationStyle::FullScreen) {
        for (ViewController *below : window->visibleControllersBelow(container)) {
            if (below->appearState() == AppearState::Appeared
                || below->appearState() == AppearState::Appearing)
                covered.append(below);
        }
    }
    if (onScreen)
        controller->beginAppearanceTransition(true, animated);
    for (const auto &below : covered)
        below->beginAppearanceTransition(false, animated);
    // Brings viewDidLayoutSubviews() forward to before the transition, instead of leaving it to a
    // posted request.
    controller->layoutIfNeeded();

    QPointer<ViewController> guard(controller);
    container->transitionIn(animated, [guard, covered, onScreen, completion] {
        if (!guard)
            return;
        guard->m_beingPresented = false;
        if (onScreen)
            guard->endAppearanceTransition();
        for (const auto &below : covered) {
            if (below)
                below->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
}

// Dismisses what this screen presents or, failing that, the nearest presented screen among itself
// and its containers. A page can thus close the whole sheet it sits in. With no target, or one
// already leaving, the completion is not called.
void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    ViewController *target = m_presented;
    if (!target) {
        for (ViewController *controller = this; controller; controller = controller->m_parentViewController) {
            if (controller->m_presenting) {
                target = controller;
                break;
            }
        }
    }
    if (!target || target->m_beingDismissed)
        return;
    finishDismissal(target, animated, std::move(completion));
}

void ViewController::finishDismissal(ViewController *target, bool animated, std::function<void()> completion)
{
    Window *window = target->hostWindow();
    const bool onScreen = window && window->isVisible();

    // What the target presents goes at once, top first.
    QList<ViewController *> above;
    for (ViewController *controller = target->m_presented; controller; controller = controller->m_presented)
        above.prepend(controller);
    for (ViewController *controller : above) {
        if (onScreen) {
            // Both halves run back to back without animation, so these screens still get their
            // disappear hooks before they are released.
            controller->beginAppearanceTransition(false, false);
            controller->endAppearanceTransition();
        }
        controller->leaveLayer();
    }

    PresentationContainer *layer = target->m_container;
    // Set before the running presentation is ended, so a dismiss() made from its completion finds
    // the target already leaving and returns.
    target->m_beingDismissed = true;
    if (layer)
        layer->finishTransition(); // a presentation still running ends first
    // Has to follow finishTransition(): the presentation's completion calls
    // endAppearanceTransition(), which would otherwise end this disappearance before it had run.
    if (onScreen)
        target->beginAppearanceTransition(false, animated);

    // The layers the target covered become visible as soon as it starts leaving.
    QList<QPointer<ViewController>> revealed;
    if (layer) {
        layer->prepareToLeave();
        if (onScreen) {
            for (ViewController *below : window->visibleControllersBelow(layer)) {
                // Screens under a sheet or popover were never made to disappear, so they are
                // passed over. Disappearing is included for a dismissal that overtakes a
                // presentation.
                if (below->appearState() == AppearState::Disappeared
                    || below->appearState() == AppearState::Disappearing) {
                    below->beginAppearanceTransition(true, animated);
                    revealed.append(below);
                }
            }
        }
    }

    QPointer<ViewController> guard(target);
    // Everything is captured by value or as a QPointer, since this may run long after the call has
    // returned and screens may be gone by then. The caller's completion comes last, when the
    // target is unlinked and a kept screen can be presented again.
    auto finish = [guard, revealed, onScreen, completion] {
        if (guard) {
            if (onScreen)
                guard->endAppearanceTransition();
            guard->m_beingDismissed = false;
            guard->leaveLayer();
        }
        for (const auto &controller : revealed) {
            if (controller)
                controller->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    if (layer)
        layer->transitionOut(animated, finish);
    else
        finish();
}

void ViewController::leaveLayer()
{
    PresentationContainer *layer = m_container;
    m_container = nullptr;
    // The presenter may already present a newer screen, whose link must survive, so it is cleared
    // only if it still points here.
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
    m_presenting = nullptr;
    // A Qt parent deletes its children, so the screen is taken out of its host before the layer is
    // discarded.
    releaseFromHost();
    if (layer)
        layer->discard();
}

void ViewController::hostIn(QWidget *host)
{
    // setParent() hides a widget, so it is skipped when the host is unchanged, and show() is
    // needed after it.
    if (parentWidget() != host)
        setParent(host);
    show();
}

void ViewController::releaseFromHost()
{
    m_parentViewController = nullptr;
    // Hidden before it loses its parent, as a QWidget without one is a window of its own.
    hide();
    setParent(nullptr);
    // Deferred, because the screen's own code may still be running further up the call stack.
    if (!m_keeper)
        deleteLater();
}

void ViewController::setOverrideUserInterfaceStyle(UserInterfaceStyle style)
{
    if (style == m_overrideStyle)
        return;
    // Only a change of the style in effect is announced: overriding with Dark where Dark was
    // already inherited stores the override and notifies nobody.
    const UserInterfaceStyle before = effectiveUserInterfaceStyle();
    m_overrideStyle = style;
    if (effectiveUserInterfaceStyle() != before)
        notifyStyleChanged();
}

// The screen's own override wins, then the container's style, then the presenter's, then the
// default.
UserInterfaceStyle ViewController::effectiveUserInterfaceStyle() const
{
    if (m_overrideStyle != UserInterfaceStyle::Unspecified)
        return m_overrideStyle;
    if (m_parentViewController)
        return m_parentViewController->effectiveUserInterfaceStyle();
    if (m_presenting)
        return m_presenting->effectiveUserInterfaceStyle();
    return defaultStyle();
}

UserInterfaceStyle ViewController::defaultUserInterfaceStyle()
{
    return defaultStyle();
}

void ViewController::setDefaultUserInterfaceStyle(UserInterfaceStyle style)
{
    // Unspecified is refused because the default is the end of the lookup and must name a real
    // style.
    if (style == UserInterfaceStyle::Unspecified || style == defaultStyle())
        return;
    defaultStyle() = style;
    // A root with its own override is skipped: the default reaches neither it nor the screens that
    // inherit from it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (window && window->rootViewController()
            && window->rootViewController()->overrideUserInterfaceStyle() == UserInterfaceStyle::Unspecified)
            window->rootViewController()->notifyStyleChanged();
    }
}

// Passes the change down to all pages of a navigation stack, hidden ones included, and to the
// presented screen. It stops at a screen with its own override, since whatever inherits from that
// one is unaffected.
void ViewController::notifyStyleChanged()
{
    // Watchers of colour take the change from the property before the screen hears of it.
    setProperty(interfaceStyleProperty, int(effectiveUserInterfaceStyle()));
    traitCollectionDidChange();
    QList<ViewController *> followers;
    if (auto *navigation = qobject_cast<NavigationController *>(this))
        followers = navigation->viewControllers();
    if (m_presented)
        followers.append(m_presented);
    for (ViewController *follower : followers) {
        if (follower->m_overrideStyle == UserInterfaceStyle::Unspecified)
            follower->notifyStyleChanged();
    }
}

PresentationContainer *ViewController::container() const
{
    return m_container;
}
