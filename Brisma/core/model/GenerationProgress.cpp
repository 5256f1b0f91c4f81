/*
 * Reads a progress report from JSON and limits its figures before they are shown.
 */
#include "core/model/GenerationProgress.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

std::optional<GenerationProgress> GenerationProgress::fromJson(const QByteArray &json)
{
    // Invalid JSON yields an empty object, hence an empty state, and the function returns nothing.
    // Any other unknown state counts as over.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QString state = object.value(QStringLiteral("state")).toString();
    GenerationProgress progress;
    if (state == QLatin1String("queued"))
        progress.state = State::queued;
    else if (state == QLatin1String("running"))
        progress.state = State::running;
    else if (!state.isEmpty())
        progress.state = State::over;
    else
        return std::nullopt;
    // Figures from the network are clamped to what can be shown.
    const double fraction = object.value(QStringLiteral("progress")).toDouble();
    progress.fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    progress.pictures = std::clamp(object.value(QStringLiteral("pictures")).toInt(), 0, 1000);
    // `pictures` must be limited first, since it is the upper bound here: picture 5 of 4 becomes 4
    // of 4.
    progress.picture = std::clamp(object.value(QStringLiteral("picture")).toInt(), 0, progress.pictures);
    progress.queuePosition = std::clamp(object.value(QStringLiteral("queuePosition")).toInt(), 0, 1'000'000);
    const QJsonValue left = object.value(QStringLiteral("secondsLeft"));
    // A missing, negative or non-numeric estimate leaves secondsLeft untouched; a larger one is
    // capped at seven days, 604800 seconds.
    if (left.isDouble() && std::isfinite(left.toDouble()) && left.toDouble() >= 0)
        progress.secondsLeft = std::min(left.toDouble(), 7.0 * 24 * 3600);
    return progress;
}
