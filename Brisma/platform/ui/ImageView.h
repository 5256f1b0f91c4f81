#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

// A view that shows one picture, or a looping sequence of pictures, scaled by its content mode,
// optionally tinted (every opaque pixel in the tint colour) and with rounded corners.
class ImageView : public QWidget
{
    Q_OBJECT

public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // A sequence shown in turn, looping: each frame for its delay (milliseconds), or all frames
    // spread evenly over `duration` seconds when no delays are given. Setting a still picture
    // stops it.
    void setAnimationImages(const QList<QImage> &frames, double duration, const QList<int> &delays = {});
    QList<QImage> animationImages() const { return m_frames; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }
    int currentFrame() const { return m_frameIndex; }

    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }
    void setBackgroundColor(const QColor &color);

    // Where a picture of `imageSize` is drawn inside `bounds` for a content mode.
    static QRectF imageRect(const QSizeF &imageSize, const QRectF &bounds, ContentMode mode);
    // The picture stops growing at its own pixels, whatever the content mode; around it the
    // background shows. For pictures that fill a phone's screen and would be blown up on a desktop's.
    void setLimitedToOwnPixels(bool limited);
    // Where the current picture is drawn now.
    QRectF drawnImageRect() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFrame(int index);
    QImage displayed() const;

    QImage m_image;
    QList<QImage> m_frames;
    QList<int> m_delays;
    int m_frameIndex = 0;
    QTimer m_timer;
    ContentMode m_mode = ContentMode::ScaleToFill;
    QColor m_tint;
    QColor m_background;
    double m_radius = 0.0;
    bool m_limitedToOwnPixels = false;
    mutable QImage m_tinted;
    mutable qint64 m_tintedKey = 0;
};
