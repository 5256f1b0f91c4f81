#pragma once

#include "screens/create/TouchPhase.h"

#include <QImage>
#include <QWidget>

// A continuous slider as the phone draws it: a track in two images (the part left of the thumb
// and the part right of it) and a round thumb. While a finger (the mouse) is down it reports
// every value it passes with the phase of the touch; a press on the track moves the thumb there.
// Arrow keys move it by one whole unit. Setting the value in code reports nothing.
//
// Decorations placed on the slider as child views (tick marks) stay behind the thumb.
class TrackSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr int thumbDiameter = 22;

    explicit TrackSlider(QWidget *parent = nullptr);

    double minimumValue() const { return m_minimum; }
    double maximumValue() const { return m_maximum; }
    void setRange(double minimum, double maximum);
    double value() const { return m_value; }
    // Clamped to the range; no report.
    void setValue(double value);

    void setMinimumTrackImage(const QImage &image);
    void setMaximumTrackImage(const QImage &image);
    QImage minimumTrackImage() const { return m_minimumTrack; }
    QImage maximumTrackImage() const { return m_maximumTrack; }

    // Where the thumb's centre stands for a value, and the value under an x position, in the
    // slider's coordinates.
    double positionForValue(double value) const;
    double valueForPosition(double x) const;
    // The track as drawn: the stretch the thumb's centre travels, vertically centred.
    QRectF trackRect() const;

    QSize sizeHint() const override { return {200, thumbDiameter + 10}; }

Q_SIGNALS:
    // A value reached by touch or key; event tells where the touch stands.
    void valueChanged(double value, TouchPhase event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void moveTo(double x, TouchPhase phase);
    void placeThumb();
    void drawTrackPiece(class QPainter &painter, const QImage &image, const QRectF &rect) const;

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    bool m_tracking = false;
    QImage m_minimumTrack;
    QImage m_maximumTrack;
    QWidget *m_thumb = nullptr;
};
