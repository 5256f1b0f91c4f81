#pragma once

#include "platform/ui/UserInterfaceStyle.h"

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

class NavigationController;
class PopoverPresentationController;
class PresentationContainer;
class Window;

// A screen: a widget hosted in the application window, either as the window's root, as a page of
// a navigation stack or presented over another screen. It receives the life-cycle moments the
// screens rely on: loaded (once, before it first appears), about to appear, after layout, appeared,
// about to disappear and disappeared.
//
// Ownership: a screen made without a parent belongs to whatever hosts it and is deleted when it is
// dismissed or popped. A screen made with a parent is never a child widget of that parent; the
// parent only keeps it: such a screen survives its dismissal (to be presented again) and is
// deleted together with the parent.
class ViewController : public QWidget
{
    Q_OBJECT

public:
    enum class ModalPresentationStyle {
        FullScreen, // covers the window; the screens below disappear
        OverFullScreen, // covers the window; the screens below stay visible through it
        OverCurrentContext, // as OverFullScreen, on a phone-sized window
        PageSheet, // a card over a dimmed window
        Popover, // a bubble with an arrow anchored at a control
        None, // for adaptation: keep the style asked for
    };
    enum class ModalTransitionStyle { CoverVertical, CrossDissolve };
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QWidget *keeper = nullptr);
    ~ViewController() override;

    // Life cycle
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }
    AppearState appearState() const { return m_appearState; }
    // Containers call these around a change of what is visible; they reach viewWillAppear /
    // viewDidAppear (or the disappear pair) once per change and are forwarded to visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    void setNeedsLayout();
    void layoutIfNeeded();

    // Presentation
    void present(ViewController *controller, bool animated, std::function<void()> completion = {});
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style);
    ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_modalTransitionStyle = style; }
    QSize preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(const QSize &size);
    // Made on first use; meaningful while the style is Popover.
    PopoverPresentationController *popoverPresentationController();

    // Containment
    ViewController *parentViewController() const { return m_parentViewController; }
    NavigationController *navigationController() const;
    Window *hostWindow() const;
    // The screen shown on top when starting from this one: a container's visible child, then
    // whatever that presents, repeatedly. Screens being dismissed are not counted.
    ViewController *topMostViewController();

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // Interface style
    UserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style);
    UserInterfaceStyle effectiveUserInterfaceStyle() const;
    static UserInterfaceStyle defaultUserInterfaceStyle();
    static void setDefaultUserInterfaceStyle(UserInterfaceStyle style);

Q_SIGNALS:
    void titleChanged(const QString &title);
    void preferredContentSizeChanged(const QSize &size);

protected:
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidLayoutSubviews() { }
    // The interface style in effect changed (an override here or above).
    virtual void traitCollectionDidChange() { }
    // Children that appear and disappear together with this screen (a container's visible page).
    virtual QList<ViewController *> appearanceChildren() const { return {}; }
    // The child topMostViewController continues from (a navigation stack's top screen).
    virtual ViewController *visibleChildViewController() const { return nullptr; }

    bool event(QEvent *event) override;

private:
    friend class NavigationController;
    friend class PresentationContainer;
    friend class Window;

    // Hosting: the host makes this a child widget of `host`; release gives it back to its keeper,
    // or deletes it when it has none.
    void hostIn(QWidget *host);
    void releaseFromHost();
    void setParentViewController(ViewController *parent) { m_parentViewController = parent; }
    void notifyStyleChanged();
    void runLayoutPass();
    ViewController *lastPresented();
    void finishDismissal(ViewController *target, bool animated, std::function<void()> completion);
    // Unlinks a presented screen from its presenter and its layer and releases it.
    void leaveLayer();
    PresentationContainer *container() const;

    bool m_viewLoaded = false;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_transitionAnimated = false;
    bool m_inLayoutPass = false;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    QPointer<QObject> m_keeper;
    QMetaObject::Connection m_keeperConnection;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_parentViewController;
    QPointer<PresentationContainer> m_container;
    PopoverPresentationController *m_popover = nullptr;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    QSize m_preferredContentSize;
    QString m_title;
    UserInterfaceStyle m_overrideStyle = UserInterfaceStyle::Unspecified;
};
