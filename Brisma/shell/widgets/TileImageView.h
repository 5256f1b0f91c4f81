#pragma once

#include <QImage>
#include <QWidget>

// A picture in a tile: drawn to fill the view (cropping what overflows) or to fit it whole,
// clipped to rounded corners.
class TileImageView : public QWidget
{
    Q_OBJECT

public:
    enum class ContentMode { aspectFill, aspectFit };

    explicit TileImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }

    void setContentMode(ContentMode mode);
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The picture scaled, cropped and rounded for the view's current size, made on the first
    // paint after a change: a grid repaints every tile on each scrolled frame, and scaling through
    // a rounded clip each time costs far more than copying the finished tile.
    QImage rendered() const;

    QImage m_image;
    mutable QImage m_rendered;
    ContentMode m_mode = ContentMode::aspectFill;
    double m_cornerRadius = 0.0;
};
