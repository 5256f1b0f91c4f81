#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A template picture: only its shape (alpha) is used, filled with a tint colour, scaled to fit
// the view while keeping its aspect.
class TemplateImageView : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &tint);

    // The picture in its tint, at its own size.
    static QImage tinted(const QImage &image, const QColor &tint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QColor m_tint = Qt::white;
    QImage m_tinted;
};
