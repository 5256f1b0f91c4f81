#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

// Preparing a starting image for the generation request: at most 1024 points on its long side,
// each side rounded up to a multiple of 64, encoded as a full-quality JPEG.
class UploadImage
{
public:
    static constexpr float maximumSide = 1024.0f;
    static constexpr int sideMultiple = 64;

    // The size in points the image is drawn at.
    static QSize uploadSize(const QSizeF &points);
    // The whole image stretched to uploadSize of its point size, opaque, at the image's own scale.
    static QImage preparedForUpload(const QImage &image);
    // JPEG at the highest quality; empty when encoding fails.
    static QByteArray jpegData(const QImage &image);
};
