/*
 * Turns picture bytes into QImage frames through Qt's image reader, turned upright as their
 * metadata asks. One path keeps each frame of an animation with its delay, the other gives a
 * single frame shrunk to a width. Bytes that cannot be read give a WebImage without frames.
 */
#include "platform/ui/WebImage.h"

#include <QBuffer>
#include <QImageReader>

WebImage WebImage::decode(const QByteArray &bytes)
{
    WebImage result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const bool animated = reader.supportsAnimation() && reader.imageCount() > 1;
    // A frame that fails to read ends the loop, and the frames before it are kept.
    do {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        result.frames.append(frame);
        // Delays below 20 ms are raised to 20; a still picture gets 0.
        result.delays.append(animated ? std::max(20, reader.nextImageDelay()) : 0);
    } while (animated && reader.canRead());
    return result;
}

WebImage WebImage::decodeThumbnail(const QByteArray &bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Formats that can scale while decoding (JPEG) never build the whole picture in memory.
    const QSize full = reader.size();
    // The reader reports the size before turning, so for a quarter turn its width is the final
    // height; such pictures are decoded whole and shrunk below.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (full.isValid() && !turned && full.width() > width)
        reader.setScaledSize(full.scaled(width, full.height(), Qt::KeepAspectRatio));
    QImage frame = reader.read();
    if (frame.isNull())
        return {};
    if (frame.width() > width)
        frame = frame.scaledToWidth(width, Qt::SmoothTransformation);
    return WebImage {{frame}, {0}};
}
