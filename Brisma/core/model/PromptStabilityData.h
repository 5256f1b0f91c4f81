#pragma once

#include "core/model/ResultImage.h"
#include "platform/PropertyListCodec.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

struct CutOutModel;
struct StabilityIdeasFromAPIModel;

// A project: one finished generation, its parameters and its pictures. The same record is the
// in-memory and cached form of an example idea, which is never stored.
class PromptStabilityData
{
public:
    static constexpr qint64 defaultCfgScale = 7;
    static constexpr qint64 defaultSize = 512;
    static constexpr qint64 defaultSteps = 30;
    static QString defaultEgine() { return QStringLiteral("Stable Diffusion v1.5"); }
    static QString defaultSampler() { return QStringLiteral("Automatic"); }

    // Every default, and a fresh identifier.
    PromptStabilityData();
    // An object that already has its identifier (read from the store).
    explicit PromptStabilityData(const QUuid &id);
    // A project from a generation reply: the parameters of its first picture (defaults for
    // what is missing or not a number) and one image per picture, in order. Not yet stored.
    explicit PromptStabilityData(const CutOutModel &reply);
    // An idea from the ideas catalogue, with its example picture as its one image.
    explicit PromptStabilityData(const StabilityIdeasFromAPIModel &idea);

    QUuid _id; // primary key; never serialised
    qint64 cfgScale = defaultCfgScale;
    QString egine = defaultEgine(); // display name of the engine
    qint64 height = defaultSize;
    qint64 width = defaultSize;
    std::optional<QString> propmt;
    QList<ResultImage> resultImages; // in the order the service returned them
    QString sampler = defaultSampler();
    qint64 steps = defaultSteps;
    bool isDraft = false; // true for every stored project
    // Starred by the user; kept in the projects file only (ideas never have it).
    bool isFavourite = false;

    // Keys in encoding order: "cfgScale", "egine", "height", "propmt", "resultImages",
    // "sampler", "steps", "width", "isDraft"; an absent prompt is left out.
    PropertyListCodec::Dictionary toPropertyList() const;
    // Every key is optional (a missing one keeps its default); a key of the wrong type makes it
    // undecodable. The object and its images get fresh identifiers.
    static std::optional<PromptStabilityData> fromPropertyList(const QVariant &value);

    // A whole base-10 number, sign allowed, nothing else around it; absent otherwise.
    static std::optional<qint64> parsedInteger(const std::optional<QString> &text);

    bool operator==(const PromptStabilityData &) const = default;
};

QDebug operator<<(QDebug debug, const PromptStabilityData &project);
