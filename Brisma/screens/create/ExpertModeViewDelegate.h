#pragma once

#include "core/model/AspectRatio.h"

#include <QImage>
#include <QtGlobal>
#include <optional>

// What the expert-mode panel reports to the create screen besides the forwarded pop-up results.
class ExpertModeViewDelegate
{
public:
    virtual ~ExpertModeViewDelegate() = default;

    // A fixed ratio to apply at once, or custom (carrying 512 × 512): open the custom-size sheet.
    virtual void didSelectAspectSize(const AIArtDataModel::AspectRatio &aspectSize) = 0;
    // 0 means no fixed seed.
    virtual void didEnterSeedValue(qint64 seed) = 0;
    // The starting image, or nothing when the user removed it.
    virtual void didSelectInputImage(const std::optional<QImage> &image) = 0;
};
