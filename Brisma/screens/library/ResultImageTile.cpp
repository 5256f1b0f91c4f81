/*
 * Paints one picture, scaled, zoomed and panned, inside a rounded tile, and loads it through the
 * shared loader when given an address. setImageUrl puts up the placeholder and sends the request;
 * the callback swaps in the picture and emits imageLoaded. setImage skips the loader and shows its
 * picture at once. Painting takes its geometry from pictureRect, which shifts the centred
 * rectangle by the clamped pan.
 */
#include "screens/library/ResultImageTile.h"

#include "platform/ui/WebImageLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ResultImageTile::ResultImageTile(QWidget *parent)
    : QWidget(parent)
{
}

QImage ResultImageTile::placeholderImage()
{
    // "imgPlaceholder": a soft frame with a small landscape glyph, drawn once.
    static const QImage placeholder = [] {
        QImage image(QSize(120, 120), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(58, 58, 66));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 120, 132), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(34, 38, 52, 44), 6, 6);
        QPainterPath hills;
        hills.moveTo(38, 78);
        hills.lineTo(54, 60);
        hills.lineTo(64, 70);
        hills.lineTo(72, 62);
        hills.lineTo(84, 78);
        painter.drawPath(hills);
        painter.setBrush(QColor(120, 120, 132));
        painter.drawEllipse(QPointF(73, 50), 4, 4);
        return image;
    }();
    return placeholder;
}

void ResultImageTile::setImageUrl(const QUrl &url)
{
    // Reloading a strip sets every tile up again: a tile that already shows (or is fetching) this
    // picture keeps it instead of flashing the placeholder.
    if (!url.isEmpty() && url == m_url)
        return;
    // An empty address passes the check above even when repeated, so it puts the tile back to the
    // placeholder.
    m_url = url;
    m_image = placeholderImage();
    m_placeholder = true;
    update();
    // With nothing to load, the placeholder stays. The loader is told to forget this tile, which
    // may still have a request out for an earlier address.
    if (!url.isValid() || url.isEmpty()) {
        WebImageLoader::shared().forget(this);
        return;
    }
    WebImageLoader::shared().request(
        this, url, m_thumbnailWidth, [this](const WebImage &picture, const std::optional<QString> &error) {
            // On a failure the placeholder stays, isShowingPlaceholder goes on returning true and
            // imageLoaded is not emitted.
            if (error || picture.isNull())
                return;
            m_image = picture.image();
            m_placeholder = false;
            update();
            emit imageLoaded();
        });
}

void ResultImageTile::setThumbnailWidth(int pixels)
{
    // Read when setImageUrl sends its request, so it has to be set before the address; a picture
    // already shown is not fetched again.
    m_thumbnailWidth = pixels;
}

void ResultImageTile::setImage(const QImage &image)
{
    WebImageLoader::shared().forget(this);
    // With the address cleared, a later setImageUrl for the former one loads it again instead of
    // returning early.
    m_url = QUrl();
    m_image = image;
    m_placeholder = false;
    update();
}

void ResultImageTile::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ResultImageTile::setBorder(const QColor &colour, double width)
{
    m_borderColour = colour;
    m_borderWidth = width;
    update();
}

void ResultImageTile::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void ResultImageTile::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

QRectF ResultImageTile::pictureRect() const
{
    // The stored pan was clamped for the tile size and picture of that moment. Clamping again here
    // keeps it in range after a resize or a new picture.
    return centredPictureRect().translated(clampedPan(m_pan));
}

QRectF ResultImageTile::centredPictureRect() const
{
    if (m_image.isNull())
        return {};
    const QRectF bounds = rect();
    // The placeholder is fitted even in fill mode, so its glyph is not cropped.
    const bool fit = m_mode == ContentMode::AspectFit || m_placeholder;
    QSizeF size = m_image.deviceIndependentSize();
    size.scale(bounds.size(), fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    if (fit && !m_placeholder) {
        // A picture 300 pixels wide on a display with a ratio of 2 is drawn at most 150 points
        // wide, even in a tile of 800. Both sizes have the same proportions, so comparing widths
        // is enough. The zoom is applied after this cap and may exceed it.
        const QSizeF ownPixels = QSizeF(m_image.size()) / devicePixelRatioF();
        if (size.width() > ownPixels.width())
            size = ownPixels;
    }
    QRectF target(QPointF(), size * m_zoom);
    target.moveCenter(bounds.center());
    return target;
}

void ResultImageTile::setZoom(double zoom)
{
    if (zoom <= 0.0 || qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // Zooming out leaves less room to pan, so the old offset may now be too large.
    m_pan = clampedPan(m_pan);
    update();
}

QPointF ResultImageTile::clampedPan(const QPointF &pan) const
{
    // How far the picture reaches past the tile on each side, when it does.
    const QRectF centred = centredPictureRect();
    // A picture 500 wide in a tile of 300 has 100 to spare on each side, so the pan runs from -100
    // to 100. One narrower than the tile has 0 and stays centred.
    const double spareX = std::max(0.0, (centred.width() - width()) / 2);
    const double spareY = std::max(0.0, (centred.height() - height()) / 2);
    return {std::clamp(pan.x(), -spareX, spareX), std::clamp(pan.y(), -spareY, spareY)};
}

void ResultImageTile::panBy(const QPointF &delta)
{
    const QPointF pan = clampedPan(m_pan + delta);
    if (pan == m_pan)
        return;
    m_pan = pan;
    update();
}

void ResultImageTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(bounds, m_background);

    if (!m_image.isNull())
        painter.drawImage(pictureRect(), m_image);

    if (m_borderWidth > 0 && m_borderColour.alpha() > 0) {
        painter.setClipping(false);
        // The pen is centred on its path, so the outline moves in by half its width: a border of 4
        // with an inset of 2 covers the outer 4 of the tile.
        const double inset = m_borderWidth / 2;
        painter.setPen(QPen(m_borderColour, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            bounds.adjusted(inset, inset, -inset, -inset), m_cornerRadius, m_cornerRadius);
    }
}
