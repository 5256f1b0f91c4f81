#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// Which model of the diffusion servers each engine of the service runs on, read from a small JSON
// file:
//
//     { "stable-diffusion-v1-5": "v1-5-pruned-emaonly.safetensors",
//       "stable-diffusion-768-v2-1": { "model": "v2-1_768-ema-pruned.safetensors",
//                                      "defaults": { "negative_prompt": "blurry" } } }
//
// "defaults" are fields added to every upstream request for that engine; the user's own prompt,
// size, steps, guidance, seed and sampler always win over them.
class EngineMap
{
public:
    struct Mapping
    {
        QString model;
        QJsonObject defaults;
    };

    static std::optional<EngineMap> load(const QString &path, QString *error);
    static std::optional<EngineMap> fromJson(const QByteArray &json, QString *error);

    const Mapping *find(const QString &engine) const;
    // The mapped engine ids, sorted, for messages.
    QStringList engines() const;

private:
    QHash<QString, Mapping> m_mappings;
};
