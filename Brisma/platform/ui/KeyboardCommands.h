#pragma once

#include <QObject>
#include <QPointer>

class PresentationContainer;
class QKeyEvent;
class QWidget;
class Window;

// The desktop keys of one window, whichever widget has the focus. Tab and Backtab move the focus
// within the screen on top only; Enter and Return press the focused button; the command keys
// (Escape, Ctrl+Enter, the arrows) go to the screen on top first, which takes them in its
// keyPressEvent. A screen presented over the others takes the keys from the screens below, and
// gives the focus back when it leaves.
class KeyboardCommands : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardCommands(Window *window);
    ~KeyboardCommands() override;

    // The widget that holds the screen on top: the top layer, else the root screen.
    QWidget *topArea() const;
    // Moves the focus to the next (or previous) widget of the top area that takes it from Tab.
    bool moveFocus(bool next);
    // A layer went up: the widget with the focus below it lets it go, unless the layer is a
    // popover, which leaves it on the control it points at until Tab moves it in.
    void layerAdded(PresentationContainer *layer);
    // A layer left: the focus goes back to where it was before the layer went up.
    void layerRemoved(PresentationContainer *layer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    bool offerToScreenOnTop(QKeyEvent *event);

    Window *m_window;
    bool m_offering = false;
};
