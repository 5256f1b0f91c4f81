#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <utility>

// Encodes a picture as PNG with text chunks (the generation parameters travel inside the file).
// The encoding is deterministic: the same picture and texts give the same bytes.
class PngEncoder
{
public:
    using Texts = QList<std::pair<QString, QString>>;
    static QByteArray encode(const QImage &image, const Texts &texts);
};
