/*
 * Puts a picture and a text on the system clipboard as one set of data, and reads either back.
 */
#include "platform/ui/ClipboardPasteboard.h"

#include "platform/PngTextChunks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Each call replaces the whole clipboard content; with neither an image nor a text, the data set
// is empty.
void ClipboardPasteboard::setItems(const std::optional<QImage> &image, const std::optional<QString> &text)
{
    auto *data = new QMimeData;
    if (image && !image->isNull()) {
        data->setImageData(*image);
        // Pasted elsewhere as a PNG file, the picture keeps its texts (its recipe).
        if (!image->textKeys().isEmpty())
            data->setData(QStringLiteral("image/png"), PngTextChunks::encode(*image));
    }
    if (text)
        data->setText(*text);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QString ClipboardPasteboard::string() const
{
    return QGuiApplication::clipboard()->text();
}

QImage ClipboardPasteboard::image() const
{
    return QGuiApplication::clipboard()->image();
}
