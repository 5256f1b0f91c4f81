/*
 * Converts a background job's record to a variant map for keeping and back, checking it on the way
 * in.
 */
#include "core/model/GenerationJobRecord.h"

#include <QRegularExpression>

namespace {

// Both directions use these keys; renaming one would make records kept earlier lose that field.
const QString idKey = QStringLiteral("id");
const QString promptKey = QStringLiteral("prompt");
const QString projectPromptKey = QStringLiteral("projectPrompt");

} // namespace

QVariantMap GenerationJobRecord::toVariant() const
{
    return {{idKey, id}, {promptKey, prompt}, {projectPromptKey, projectPrompt}};
}

std::optional<GenerationJobRecord> GenerationJobRecord::fromVariant(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    GenerationJobRecord record;
    record.id = map.value(idKey).toString();
    record.prompt = map.value(promptKey).toString();
    record.projectPrompt = map.value(projectPromptKey).toString();
    // The id goes into an address: only the characters the backend's ids are made of.
    static const QRegularExpression idShape(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
    // A missing id reads as an empty string and fails here, whereas a missing prompt merely stays
    // empty.
    if (!idShape.match(record.id).hasMatch())
        return std::nullopt;
    return record;
}
