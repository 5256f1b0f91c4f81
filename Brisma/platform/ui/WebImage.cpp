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
    do {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        result.frames.append(frame);
        result.delays.append(animated ? std::max(20, reader.nextImageDelay()) : 0);
    } while (animated && reader.canRead());
    return result;
}
