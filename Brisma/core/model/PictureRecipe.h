#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class PromptStabilityData;
class ResultImage;

// What one picture was made with, as it travels inside the picture file. Values are kept as
// the text they were written in, so that a recipe written by another tool can be read whole
// and judged value by value when it is restored.
struct PictureRecipe
{
    std::optional<QString> prompt;
    std::optional<QString> negativePrompt;
    std::optional<QString> steps;
    std::optional<QString> sampler; // our sampler name or the common display name
    std::optional<QString> cfgScale;
    std::optional<QString> seed;
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> model; // the engine: its service identifier or display name
    // Settings of the common format that have no place above, in the order written.
    QList<QPair<QString, QString>> otherSettings;

    // The recipe of one picture of a project: the project's parameters and that picture's seed.
    static PictureRecipe of(const PromptStabilityData &project, const ResultImage &picture);

    // Our own form, under the keys the stored project uses ("propmt", "egine", ...).
    QJsonObject toJson() const;
    // Absent when the object holds none of the keys.
    static std::optional<PictureRecipe> fromJson(const QJsonObject &object);

    bool operator==(const PictureRecipe &) const = default;
};
