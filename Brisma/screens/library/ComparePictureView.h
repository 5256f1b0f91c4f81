#pragma once

#include <QImage>
#include <QWidget>

// Two pictures, either side by side or one over the other with a slider that uncovers the
// second from the left. The slider follows the mouse and the arrow keys.
class ComparePictureView : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { sideBySide, slider };

    explicit ComparePictureView(QWidget *parent = nullptr);

    void setPictures(const QImage &left, const QImage &right);
    void setLeft(const QImage &picture);
    void setRight(const QImage &picture);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Where the slider stands, from 0 (all of the first picture) to 1 (all of the second).
    double sliderPosition() const { return m_slider; }
    void setSliderPosition(double position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The rectangle a picture is drawn in: fitted, never above its own pixels.
    static QRectF fitted(const QImage &picture, const QRectF &area);
    void slideTo(double x);

    QImage m_left;
    QImage m_right;
    Mode m_mode = Mode::sideBySide;
    double m_slider = 0.5;
};
