/*
 * Turns a picture into upload bytes in two calls: preparedForUpload stretches it to the size
 * uploadSize computes and makes it opaque, then jpegData encodes the result. Sizes are worked out
 * in points and multiplied by the image's device pixel ratio only for the actual scaling.
 */
#include "core/api/UploadImage.h"

#include "platform/Diagnostics.h"

#include <QBuffer>
#include <QPainter>

namespace {

int roundedUpToMultiple(float side)
{
    // The fraction is dropped before rounding up: 500 gives 563 / 64 * 64 = 512, and 512.5 stays
    // 512. A side below one point still yields 64.
    const int whole = static_cast<int>(side);
    const int multiple = UploadImage::sideMultiple;
    return qMax(multiple, (whole + multiple - 1) / multiple * multiple);
}

} // namespace

QSize UploadImage::uploadSize(const QSizeF &points)
{
    float width = static_cast<float>(points.width());
    float height = static_cast<float>(points.height());
    if (width > maximumSide || height > maximumSide) {
        const float ratio = width / height;
        if (ratio < 1) {
            width = maximumSide * width / height;
            height = maximumSide;
        } else if (ratio > 1) {
            // The height is computed while the width is still the original: 3000 × 2000 gives
            // 682.67, so the final size is 1024 × 704.
            height = maximumSide * height / width;
            width = maximumSide;
        } else {
            width = maximumSide;
            height = maximumSide;
        }
        qCDebug(lcDiagnostics) << width << height;
    }
    return {roundedUpToMultiple(width), roundedUpToMultiple(height)};
}

QImage UploadImage::preparedForUpload(const QImage &image)
{
    if (image.isNull())
        return image;
    const qreal scale = image.devicePixelRatio();
    const QSize points = uploadSize(image.deviceIndependentSize());
    const QSize pixels = (QSizeF(points) * scale).toSize();

    // Area-averaged scaling keeps a large photo free of aliasing; the result is made opaque over
    // white, since the JPEG it becomes has no transparency.
    QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // At ratio 1 the painter below copies pixel for pixel; a higher ratio would draw the picture
    // smaller than `prepared`.
    scaled.setDevicePixelRatio(1);
    QImage prepared;
    if (scaled.hasAlphaChannel()) {
        prepared = QImage(pixels, QImage::Format_RGB32);
        prepared.fill(Qt::white);
        QPainter painter(&prepared);
        painter.drawImage(0, 0, scaled);
    } else {
        prepared = scaled.convertToFormat(QImage::Format_RGB32);
    }
    prepared.setDevicePixelRatio(scale);
    return prepared;
}

QByteArray UploadImage::jpegData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 100))
        return {};
    return data;
}
