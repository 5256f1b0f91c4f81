#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The thumb of a CustomSwitch: a rounded, tinted view showing the switch's thumb image. The
// image is laid out at (0.5, 1.8) with the thumb's width and its height plus 5, clipped by the
// thumb's rounded corners, so a round thumb image sits slightly low in the thumb.
class CustomThumbView : public QWidget
{
    Q_OBJECT

public:
    enum class ContentMode { scaleAspectFill, scaleAspectFit };

    explicit CustomThumbView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &colour);

    // Where the thumb image is drawn, in the thumb's coordinates.
    QRectF thumbImageViewFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    ContentMode m_contentMode = ContentMode::scaleAspectFill;
    double m_cornerRadius = 0.0;
    QColor m_tint = Qt::white;
};
