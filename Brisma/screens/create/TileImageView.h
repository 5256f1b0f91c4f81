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

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::aspectFill;
    double m_cornerRadius = 0.0;
};
