/*
 * Writes text entries into PNG data without touching the pixels. encode() and replace() both end
 * in insert(), which puts the new chunks right after IHDR; replace() first copies the file chunk
 * by chunk, leaving out texts with the same keywords. On unusable input insert() returns its
 * argument unchanged, while the other two return empty bytes.
 */
#include "platform/PngTextChunks.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSet>
#include <QtEndian>
#include <array>

namespace {

const QByteArray signature("\x89PNG\r\n\x1a\n", 8);

// Chooses the chunk type in insert(): "café" passes and goes to tEXt, while "€" (0x20ac) or a tab
// fails and goes to iTXt as UTF-8.
bool isLatin1Printable(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xff || (u < 0x20 && u != '\n') || (u >= 0x7f && u < 0xa0))
            return false;
    }
    return true;
}

QByteArray keyword(const QString &key)
{
    QByteArray latin;
    for (const QChar c : key) {
        // PNG keywords are printable Latin-1 without leading, trailing or double spaces.
        if (c.unicode() >= 0x20 && c.unicode() <= 0xff && c.unicode() != 0x7f)
            latin.append(char(c.unicode()));
    }
    // PNG allows at most 79 bytes. A key with no usable character ends up empty, and insert()
    // skips it.
    return latin.simplified().left(79);
}

// The length field counts the data alone, but the CRC covers type and data: 10 bytes of data make
// a 22-byte chunk whose length says 10.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(data.size()), bytes.data());
    const QByteArray body = type + data;
    bytes.append(body);
    QByteArray crc(4, '\0');
    qToBigEndian(PngTextChunks::crc32(body), crc.data());
    bytes.append(crc);
    return bytes;
}

} // namespace

// The CRC-32 that PNG prescribes, one table lookup for each byte. The table is built on the first
// call; empty input gives 0.
quint32 PngTextChunks::crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray PngTextChunks::insert(const QByteArray &png, const Entries &entries)
{
    // Signature, then IHDR: 4 bytes length, 4 type, 13 data, 4 CRC.
    constexpr qsizetype headerEnd = 8 + 4 + 4 + 13 + 4;
    // The type stands at 12, behind the 8-byte signature and the 4-byte length.
    if (!png.startsWith(signature) || png.size() < headerEnd || png.mid(12, 4) != "IHDR")
        return png;
    QByteArray chunks;
    for (const auto &[key, value] : entries) {
        const QByteArray name = keyword(key);
        if (name.isEmpty())
            continue;
        if (isLatin1Printable(value)) {
            chunks.append(chunk("tEXt", name + '\0' + value.toLatin1()));
        } else {
            // Keyword, no compression (flag and method 0), empty language and translated key.
            chunks.append(chunk("iTXt", name + QByteArray("\0\0\0\0\0", 5) + value.toUtf8()));
        }
    }
    return png.left(headerEnd) + chunks + png.mid(headerEnd);
}

QByteArray PngTextChunks::replace(const QByteArray &png, const Entries &entries)
{
    if (!png.startsWith(signature))
        return {};
    QSet<QByteArray> replaced;
    // Normalised just as insert() writes them, so a key finds the chunk it produced earlier.
    for (const auto &entry : entries)
        replaced.insert(keyword(entry.first));
    QByteArray kept = signature;
    qsizetype at = signature.size();
    bool ended = false;
    // Twelve bytes are the smallest chunk: length, type and CRC around no data. Copying stops at
    // IEND, so bytes after it are dropped.
    while (!ended && at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // The loop condition keeps the right side from going negative. A length running past the
        // end gives up on the whole file.
        if (length > quint32(png.size() - at - 12))
            return {};
        const QByteArray type = png.mid(at + 4, 4);
        const qsizetype whole = 12 + qsizetype(length);
        ended = type == "IEND";
        bool drop = false;
        if (type == "tEXt" || type == "iTXt" || type == "zTXt") {
            const QByteArray data = png.mid(at + 8, length);
            drop = replaced.contains(data.left(data.indexOf('\0')));
        }
        if (!drop)
            kept.append(png.constData() + at, whole);
        at += whole;
    }
    if (!ended)
        return {};
    return insert(kept, entries);
}

QByteArray PngTextChunks::encode(const QImage &image)
{
    if (image.isNull())
        return {};
    Entries entries;
    for (const QString &key : image.textKeys())
        entries.append({key, image.text(key)});
    // The same pixels without the texts, which are written below, uncompressed, instead of by
    // the encoder.
    QImage plain(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    // The wrapper borrows the pixels and knows only their size, stride and format, so palette and
    // resolution are carried over by hand. Without its colour table an indexed image would lose
    // its colours.
    plain.setColorTable(image.colorTable());
    plain.setDotsPerMeterX(image.dotsPerMeterX());
    plain.setDotsPerMeterY(image.dotsPerMeterY());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(plain))
        return {};
    return insert(buffer.data(), entries);
}
