/*
 * Sorts a flat catalogue of modifiers into categories and converts one category to and from JSON.
 * toJson() writes the same three members that decode() requires, so a change to one needs the
 * matching change in the other.
 */
#include "core/model/ModifierObject.h"

#include "core/model/JsonReader.h"

#include <QHash>
#include <QJsonArray>

QList<ModifierObject> ModifierObject::grouped(const QList<EnhancerData> &catalogue)
{
    QList<ModifierObject> categories;
    QHash<QString, qsizetype> indexOfCategory;
    for (const EnhancerData &enhancer : catalogue) {
        auto found = indexOfCategory.constFind(enhancer.category);
        if (found == indexOfCategory.constEnd()) {
            // The size before the append is the index the new category will get. For categories A,
            // B, A the hash holds A at 0 and B at 1, and the third modifier joins entry 0. Indexes
            // stay valid when the list grows and moves its elements.
            found = indexOfCategory.insert(enhancer.category, categories.size());
            categories.append(ModifierObject());
        }
        categories[*found].modifierCategory.append(enhancer);
    }
    return categories;
}

std::optional<ModifierObject> ModifierObject::decode(const QJsonValue &value, JsonReader &reader)
{
    const std::optional<QJsonObject> object = reader.object(value);
    if (!object)
        return std::nullopt;
    ModifierObject modifier;
    modifier.isOpen = reader.requiredBool(*object, QLatin1String("isOpen"));
    modifier.modifierCategory
        = reader.requiredMember<QList<EnhancerData>>(*object, QLatin1String("modifierCategory"));
    modifier.selectedCell = reader.requiredMember<QList<qint64>>(*object, QLatin1String("selectedCell"));
    // One check covers the three reads above, which give default values after a fault.
    if (reader.failed())
        return std::nullopt;
    return modifier;
}

QJsonObject ModifierObject::toJson() const
{
    QJsonArray modifiers;
    for (const EnhancerData &enhancer : modifierCategory)
        modifiers.append(enhancer.toJson());
    QJsonArray selected;
    for (qint64 index : selectedCell)
        selected.append(index);
    return {{QLatin1String("isOpen"), isOpen}, {QLatin1String("modifierCategory"), modifiers},
        {QLatin1String("selectedCell"), selected}};
}
