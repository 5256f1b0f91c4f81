#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class ViewController;

// Drag-to-dismiss for screens shown as sheets: a downward drag moves the screen's view with the
// finger; let go more than 160 points down and the screen is dismissed, otherwise it springs
// back over 0.3 s. Attach it to the view that carries the drag.
class DragToDismiss : public QObject
{
    Q_OBJECT

public:
    static constexpr double dismissDistance = 160.0;

    DragToDismiss(ViewController *screen, QWidget *handle);

    // The pan gesture's moments, with the vertical translation since it began.
    void panChanged(double translationY);
    void panEnded(double translationY);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<ViewController> m_screen;
    QPointer<QWidget> m_handle;
    QPoint m_restingPosition;
    double m_pressY = 0.0;
    bool m_dragging = false;
};
