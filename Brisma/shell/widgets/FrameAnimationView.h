#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

// An image view that plays a list of frames in order, looping, one full cycle per
// animationDuration seconds, drawing each frame in its tint colour.
class FrameAnimationView : public QWidget
{
    Q_OBJECT

public:
    explicit FrameAnimationView(QWidget *parent = nullptr);

    void setAnimationImages(const QList<QImage> &frames);
    QList<QImage> animationImages() const { return m_frames; }
    void setAnimationDuration(double seconds);
    double animationDuration() const { return m_duration; }
    void setTintColor(const QColor &colour);
    QColor tintColor() const { return m_tint; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }
    int currentFrame() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retint();

    QList<QImage> m_frames;
    QList<QImage> m_tinted;
    double m_duration = 1.0;
    QColor m_tint = Qt::white;
    QTimer m_timer;
    int m_current = 0;
};
