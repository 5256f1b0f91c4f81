/*
 * Reads and checks the JSON map from engine ids to models, and answers lookups from it. Loading
 * limits the file's size and hands the bytes to the parser, which stops at the first bad entry, so
 * a caller gets either a complete map with at least one engine or an error text. Both loading
 * methods write that text without a null check, so the error pointer must be valid.
 */
#include "generation/EngineMap.h"

#include "generation/Engines.h"

#include <QFile>
#include <QJsonDocument>

std::optional<EngineMap> EngineMap::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the engine map %1: %2.").arg(path, file.errorString());
        return std::nullopt;
    }
    // A map is a few lines; anything larger is not one.
    const QByteArray json = file.read(1024 * 1024 + 1);
    // One byte more than the limit was requested, so a file of exactly 1 MiB passes and a larger
    // one is noticed without reading it whole.
    if (json.size() > 1024 * 1024) {
        *error = QStringLiteral("The engine map %1 is larger than 1 MiB.").arg(path);
        return std::nullopt;
    }
    auto map = fromJson(json, error);
    if (!map)
        *error = QStringLiteral("The engine map %1: %2").arg(path, *error);
    return map;
}

std::optional<EngineMap> EngineMap::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Covers broken JSON as well as valid JSON of another kind, such as an array; the parse error
    // tells the two apart.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
            ? QStringLiteral("not valid JSON (%1 at offset %2).")
                  .arg(parseError.errorString())
                  .arg(parseError.offset)
            : QStringLiteral("it must be a JSON object of engine ids.");
        return std::nullopt;
    }
    EngineMap map;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString engine = it.key();
        if (!Engines::find(engine)) {
            *error = QStringLiteral("\"%1\" is not an engine of the service; the engines are %2.")
                         .arg(engine, Engines::availableIds().join(QStringLiteral(", ")));
            return std::nullopt;
        }
        Mapping mapping;
        if (it.value().isString()) {
            mapping.model = it.value().toString();
        } else if (it.value().isObject()) {
            const QJsonObject entry = it.value().toObject();
            mapping.model = entry.value(QStringLiteral("model")).toString();
            const QJsonValue defaults = entry.value(QStringLiteral("defaults"));
            // Leaving the defaults out is fine, but an explicit null is rejected like any other
            // value that is not an object.
            if (!defaults.isUndefined() && !defaults.isObject()) {
                *error = QStringLiteral("the defaults of \"%1\" must be a JSON object.").arg(engine);
                return std::nullopt;
            }
            mapping.defaults = defaults.toObject();
        }
        // Also catches entries of other kinds, such as a number, since they leave the model empty.
        if (mapping.model.trimmed().isEmpty()) {
            *error = QStringLiteral("\"%1\" needs a model name (a text, or an object with \"model\").")
                         .arg(engine);
            return std::nullopt;
        }
        mapping.model = mapping.model.trimmed();
        map.m_mappings.insert(engine, mapping);
    }
    if (map.m_mappings.isEmpty()) {
        *error = QStringLiteral("it maps no engine.");
        return std::nullopt;
    }
    return map;
}

const EngineMap::Mapping *EngineMap::find(const QString &engine) const
{
    const auto it = m_mappings.constFind(engine);
    // The pointer leads into this map's own hash, so it must not be used after the map is changed
    // or destroyed.
    return it == m_mappings.constEnd() ? nullptr : &it.value();
}

QStringList EngineMap::engines() const
{
    QStringList ids = m_mappings.keys();
    // A hash returns its keys in no fixed order; sorting keeps messages stable.
    ids.sort();
    return ids;
}
