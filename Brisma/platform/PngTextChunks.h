#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// Text chunks of a PNG file, written uncompressed so that any reader finds them: tEXt when the
// text is Latin-1, iTXt (UTF-8) otherwise. Qt's own writer compresses long texts, which simple
// "picture info" readers skip.
class PngTextChunks
{
public:
    using Entries = QList<QPair<QString, QString>>;

    // The PNG file with the entries inserted right after its header chunk; the bytes unchanged
    // when they are no PNG file. Keys are cut to the 79 Latin-1 characters PNG allows.
    static QByteArray insert(const QByteArray &png, const Entries &entries);

    // The PNG file with its text chunks of the entries' keys dropped and the entries inserted, its
    // pictures' bytes as they were: nothing is encoded again. Empty when the bytes are no whole
    // PNG file (a chunk runs past the end, or there is no end chunk).
    static QByteArray replace(const QByteArray &png, const Entries &entries);

    // The image as a PNG file whose text chunks are the image's own texts (QImage::text).
    // Empty when the image cannot be encoded.
    static QByteArray encode(const QImage &image);

    static quint32 crc32(const QByteArray &bytes);
};
