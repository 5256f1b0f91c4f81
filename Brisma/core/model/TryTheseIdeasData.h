#pragma once

#include "core/model/PromptStabilityData.h"
#include "platform/PropertyListCodec.h"

#include <QList>
#include <QUuid>

// A list of ideas. The store keeps a table for it, but nothing creates, reads or deletes one.
class TryTheseIdeasData
{
public:
    TryTheseIdeasData();

    QUuid _id; // primary key; never serialised
    QList<PromptStabilityData> data;

    // Key "data".
    PropertyListCodec::Dictionary toPropertyList() const;
    static std::optional<TryTheseIdeasData> fromPropertyList(const QVariant &value);
};
