#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// What a share sheet offers: the items in order (a picture and/or a text) and the activity
// types the sheet leaves out.
struct ShareRequest
{
    std::optional<QImage> image;
    std::optional<QString> text;
    QStringList excludedActivityTypes;
};
