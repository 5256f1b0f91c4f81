#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// Fetches a picture from a web address and hands it, decoded off the main thread, to a completion
// on the main thread: nothing when the address is refused (see AddressRule), fetching failed or the
// content is not a picture.
class ImageLoader
{
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    // The completion is dropped when `context` is gone before the picture arrives.
    static void loadImage(const QUrl &address, QObject *context, Completion completion);
};
