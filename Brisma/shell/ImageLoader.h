#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// Reads a picture from an address off the main thread and hands it, decoded, to a completion on
// the main thread: nothing when reading failed or the content is not a picture. Local files are
// read on a background thread, network addresses through the shared network access.
class ImageLoader
{
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    // The completion is dropped when `context` is gone before the picture arrives.
    static void loadImage(const QUrl &address, QObject *context, Completion completion);
};
