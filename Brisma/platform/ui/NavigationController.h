#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>

class NavigationBar;

// A stack of screens of which the top one is shown, with push and pop (sliding in from the right
// and back), and an optional bar with the title and a back button.
class NavigationController : public ViewController
{
    Q_OBJECT

public:
    explicit NavigationController(ViewController *rootViewController = nullptr, QWidget *keeper = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController *controller, bool animated);
    // False when only the root is left (it is never popped).
    bool popViewController(bool animated);
    void popToRootViewController(bool animated);
    void popToViewController(ViewController *controller, bool animated);
    // Replaces the stack; screens no longer in it are released.
    void setViewControllers(const QList<ViewController *> &controllers, bool animated);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    // What is shown: a screen presented over the stack, else its top screen.
    ViewController *visibleViewController() const;

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    NavigationBar *navigationBar() const { return m_bar; }

protected:
    QList<ViewController *> appearanceChildren() const override;
    ViewController *visibleChildViewController() const override { return topViewController(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Direction { Forward, Backward, None };
    // After a page came on top: the focus goes into it, back to where it was on the way back.
    void handFocusTo(ViewController *page, Direction direction);

    void transition(ViewController *from, ViewController *to, Direction direction, bool animated,
        QList<ViewController *> released);
    QRect pageRect() const;
    void layoutPages();
    void updateBar();
    void adopt(ViewController *controller);

    QList<QPointer<ViewController>> m_stack;
    NavigationBar *m_bar;
    QWidget *m_pages;
    bool m_barHidden = false;
    QPointer<QVariantAnimation> m_animation;
    QPointer<QVariantAnimation> m_barAnimation;
    double m_barProgress = 1.0; // 1 shown, 0 hidden
};
