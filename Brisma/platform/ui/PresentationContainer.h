#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class PopoverBubble;
class Window;

// One presentation layer of the window: it covers the whole window and holds one presented screen
// in the way its style asks (filling the window, as a card over a dimmed window, or in a popover
// bubble), and plays its transitions in and out.
class PresentationContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pageSheetTopInset = 44;
    static constexpr int pageSheetCornerRadius = 12;

    PresentationContainer(
        Window *window, ViewController *controller, ViewController::ModalPresentationStyle style);
    ~PresentationContainer() override;

    ViewController *controller() const { return m_controller; }
    ViewController::ModalPresentationStyle style() const { return m_style; }
    // True when this layer hides everything below it: a full-screen screen in place.
    bool coversBelow() const;

    void transitionIn(bool animated, std::function<void()> done);
    // Leaving starts by revealing the layers below; transitionOut does it when not done yet.
    void prepareToLeave();
    void transitionOut(bool animated, std::function<void()> done);
    // Removes the layer from the window once its screen has been taken out.
    void discard();
    // Ends a running transition at once (its completion runs now).
    void finishTransition();
    // Lays the screen out again (after a resize or a new preferred content size).
    void layoutController();
    // A popover closes as its user closes it: by a tap outside it, which its delegate may refuse.
    void handleTapOutside();

    // The widget that had the focus below this layer when it went up; it gets it back when the
    // layer leaves.
    QPointer<QWidget> focusBelow;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyProgress(double progress);
    QRect restingRect() const;

    QPointer<ViewController> m_controller;
    QPointer<Window> m_window;
    ViewController::ModalPresentationStyle m_style;
    ViewController::ModalTransitionStyle m_transition;
    PopoverBubble *m_bubble = nullptr;
    QPointer<QVariantAnimation> m_animation;
    // A click outside a popover closes it and still acts on what it landed on, as a desktop
    // menu does: the press went there, and so does its release.
    QPointer<QWidget> m_clickedBelow;
    double m_progress = 0.0;
    bool m_inPlace = false;
    bool m_leaving = false;
    QMetaObject::Connection m_controllerGone;
};
