#pragma once

#include <QWidget>

// The loader's backdrop: it covers the window under a dark blur and takes every touch and key
// press, so the screen below cannot be used while the loader shows. Escape is passed on as a
// request to cancel.
class LoaderShield : public QWidget
{
    Q_OBJECT

public:
    explicit LoaderShield(QWidget *parent = nullptr);

Q_SIGNALS:
    void escapePressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
