/*
 * Swallows mouse, wheel and key events by accepting them, which stops Qt from passing them on to
 * the parent widget.
 */
#include "shell/widgets/LoaderShield.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

LoaderShield::LoaderShield(QWidget *parent)
    : QWidget(parent)
{
    // Key presses reach only the focused widget, so the shield must be able to take focus.
    setFocusPolicy(Qt::StrongFocus);
}

void LoaderShield::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LoaderShield::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void LoaderShield::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void LoaderShield::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void LoaderShield::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // The keypad flag is masked out before comparing; Shift+Escape is swallowed but emits nothing.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        Q_EMIT escapePressed();
}
