#pragma once

#include "platform/PropertyListCodec.h"

#include <QString>
#include <optional>

// One entry of the prompt history.
struct PromptDataModel
{
    qint64 id = 0; // creation time in whole seconds since 1970 (not unique)
    QString prompt; // the prompt as sent to generation
    double timeStamp = 0; // creation time in seconds since 1970, with fraction

    // Keys "id", "prompt", "timeStamp".
    PropertyListCodec::Dictionary toPropertyList() const;
    // All three keys are required.
    static std::optional<PromptDataModel> fromPropertyList(const QVariant &value);

    bool operator==(const PromptDataModel &) const = default;
};
