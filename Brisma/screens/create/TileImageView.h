#pragma once

#include <QImage>
#include <QUrl>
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
    // A picture given directly; a load still on its way for an earlier address is dropped.
    void setImage(const QImage &image);
    // The placeholder at once, then the picture at the address through the web-image loader. A
    // view given another picture or address meanwhile (a reused cell) ignores the late one.
    void setImage(const QUrl &address, const QImage &placeholder);
    bool hasImage() const { return !m_image.isNull(); }

    void setContentMode(ContentMode mode);
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    quint64 m_loadGeneration = 0;
    ContentMode m_mode = ContentMode::aspectFill;
    double m_cornerRadius = 0.0;
};
