#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a share sheet offers: the items in order (a picture and/or a text) and the activity
// types the sheet leaves out.
struct ShareRequest
{
    std::optional<QImage> image;
    std::optional<QString> text;
    QStringList excludedActivityTypes;
    // Told which activity the user chose (empty: none) and whether it was carried out, so the
    // screen that shared can confirm what happened.
    std::function<void(const QString &activityType, bool completed)> completion;
};
