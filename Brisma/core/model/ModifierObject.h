#pragma once

#include "core/model/EnhancerData.h"

#include <QJsonObject>
#include <QList>
#include <optional>

class JsonReader;

// One category of modifiers as the modifiers screen keeps and caches it (member names as the
// field names; every member required).
struct ModifierObject
{
    bool isOpen = false;
    QList<EnhancerData> modifierCategory;
    QList<qint64> selectedCell; // indexes into modifierCategory, in the order they were chosen

    // One closed, unselected category per distinct category value, in order of first appearance,
    // each holding its modifiers in catalogue order.
    static QList<ModifierObject> grouped(const QList<EnhancerData> &catalogue);

    static std::optional<ModifierObject> decode(const QJsonValue &value, JsonReader &reader);
    QJsonObject toJson() const;

    bool operator==(const ModifierObject &) const = default;
};
