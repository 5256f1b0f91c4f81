#pragma once

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QWidget>

// One picture of a result or a project in a pager or a thumbnail strip: the picture scaled to
// fit (or to fill), the placeholder until it has arrived, an optional border and rounding.
class ResultImageTile : public QWidget
{
    Q_OBJECT

public:
    enum class ContentMode { AspectFit, AspectFill };

    explicit ResultImageTile(QWidget *parent = nullptr);

    static QImage placeholderImage();

    // Shows the placeholder and loads the picture at url (nothing more for an invalid one).
    void setImageUrl(const QUrl &url);
    // Pictures from addresses come whole (0, for the viewers) or no wider than this (thumbnails).
    void setThumbnailWidth(int pixels);
    // Shows a picture that is already at hand (an application resource).
    void setImage(const QImage &image);
    QUrl imageUrl() const { return m_url; }
    // What the tile shows now: the picture, the placeholder while loading, or null when empty.
    QImage image() const { return m_image; }
    bool isShowingPlaceholder() const { return m_placeholder; }

    void setContentMode(ContentMode mode);
    void setBorder(const QColor &colour, double width);
    QColor borderColour() const { return m_borderColour; }
    double borderWidth() const { return m_borderWidth; }
    void setCornerRadius(double radius);
    void setBackgroundColour(const QColor &colour);
    // Where the picture is drawn: fitted (or filling), but a fitted picture never above its own
    // pixels, however large the tile, until the user zooms.
    QRectF pictureRect() const;
    // The user's zoom over the fitted size (1: fitted), centred on the tile until panned.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Moves a zoomed picture by this much, never so far that an edge comes inside the tile
    // while the picture is larger than the tile that way. The offset from the centre.
    void panBy(const QPointF &delta);
    QPointF pan() const { return m_pan; }

Q_SIGNALS:
    // The picture of the current address arrived.
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
    QImage m_image;
    bool m_placeholder = false;
    ContentMode m_mode = ContentMode::AspectFit;
    QColor m_borderColour = Qt::transparent;
    double m_borderWidth = 0.0;
    double m_cornerRadius = 0.0;
    QColor m_background = Qt::transparent;
    int m_thumbnailWidth = 0;
    double m_zoom = 1.0;
    QPointF m_pan;

    QRectF centredPictureRect() const;
    QPointF clampedPan(const QPointF &pan) const;
};
