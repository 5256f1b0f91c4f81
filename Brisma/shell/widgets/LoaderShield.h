#pragma once

#include <QWidget>

// The loader's backdrop: it covers the window under a dark blur and takes every touch and key
// press, so the screen below cannot be used while the loader shows.
class LoaderShield : public QWidget
{
    Q_OBJECT

public:
    explicit LoaderShield(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
