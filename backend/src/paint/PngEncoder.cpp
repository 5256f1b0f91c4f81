#include "paint/PngEncoder.h"

#include <QtEndian>
#include <cstring>
#include <vector>
#include <zlib.h>

// Written directly on zlib rather than through QImageWriter: the painter's pictures are large and
// the PNG library's adaptive filter search at its default level took longer than painting them.
// One filter ("up": painted pictures change slowly from row to row) and run-length deflate keep
// encoding a small share of a request while the files stay compact.

namespace {

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    const int typeAt = int(out.size());
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.constData() + typeAt), uInt(4 + data.size()));
    char crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    out.append(crcBytes, 4);
}

QByteArray textChunk(const QString &key, const QString &value, bool &international)
{
    // Keys are Latin-1 by the format's rules; a value outside Latin-1 goes into an iTXt chunk.
    QByteArray keyword = key.toLatin1().left(79);
    bool latin1 = true;
    for (const QChar c : value) {
        if (c.unicode() > 0xff) {
            latin1 = false;
            break;
        }
    }
    international = !latin1;
    QByteArray data = keyword;
    data.append('\0');
    if (latin1) {
        data.append(value.toLatin1());
    } else {
        data.append('\0'); // not compressed
        data.append('\0'); // method
        data.append('\0'); // empty language tag
        data.append('\0'); // empty translated keyword
        data.append(value.toUtf8());
    }
    return data;
}

} // namespace

QByteArray PngEncoder::encode(const QImage &source, const Texts &texts)
{
    if (source.isNull())
        return {};
    const QImage image
        = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const size_t stride = size_t(w) * 3;

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK)
        return {};
    std::vector<std::uint8_t> previous(stride, 0);
    std::vector<std::uint8_t> current(stride);
    std::vector<std::uint8_t> filtered(stride + 1);
    QByteArray compressed;
    compressed.reserve(int(stride * h / 2));
    std::vector<std::uint8_t> outBuffer(1 << 16);
    auto pump = [&](int flush) {
        do {
            zs.next_out = outBuffer.data();
            zs.avail_out = uInt(outBuffer.size());
            deflate(&zs, flush);
            compressed.append(
                reinterpret_cast<const char *>(outBuffer.data()), qsizetype(outBuffer.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            current[size_t(x) * 3] = std::uint8_t(qRed(row[x]));
            current[size_t(x) * 3 + 1] = std::uint8_t(qGreen(row[x]));
            current[size_t(x) * 3 + 2] = std::uint8_t(qBlue(row[x]));
        }
        filtered[0] = 2; // up
        for (size_t i = 0; i < stride; ++i)
            filtered[i + 1] = std::uint8_t(current[i] - previous[i]);
        zs.next_in = filtered.data();
        zs.avail_in = uInt(filtered.size());
        pump(Z_NO_FLUSH);
        previous.swap(current);
    }
    pump(Z_FINISH);
    deflateEnd(&zs);

    QByteArray out;
    out.reserve(compressed.size() + 1024);
    out.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(w), header.data());
    qToBigEndian<quint32>(quint32(h), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    appendChunk(out, "IHDR", header);
    for (const auto &[key, value] : texts) {
        bool international = false;
        const QByteArray data = textChunk(key, value, international);
        appendChunk(out, international ? "iTXt" : "tEXt", data);
    }
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", QByteArray());
    return out;
}
