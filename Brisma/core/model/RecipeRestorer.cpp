/*
 * Carries a recipe's text values over into a request, one setting at a time. Each value is parsed
 * and checked against the catalogue or the panel's range before anything is written, so a refused
 * value leaves its setting untouched and does not stop the others. The prompt is not written to
 * the request but handed back in the outcome, together with the phrases that leftOutMessage()
 * later joins into one sentence. A picture without a recipe skips all this and becomes the
 * starting image.
 */
#include "core/model/RecipeRestorer.h"

#include "core/model/CommonRecipeFormat.h"
#include "core/model/ExpertModeAttributeModel.h"
#include "core/model/UserCharacters.h"

#include <cmath>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

namespace {

// Settings the common format writes that change nothing about the picture.
const QStringList informationalSettings {
    QStringLiteral("Model hash"), QStringLiteral("Version"), QStringLiteral("VAE hash")};

// A recipe may name an engine by its service identifier, display name or raw value. The comparison
// is exact, and the first engine in catalogue order wins.
std::optional<AIStabileEngine> engineNamed(const QString &name)
{
    for (const AIStabileEngine &engine : AIStabileEngine::allCases()) {
        if (name == engine.serviceId() || name == engine.displayName() || name == engine.rawValue())
            return engine;
    }
    return std::nullopt;
}

// Both limits are inclusive. Text such as "30.5" fails in toInt() and is refused, not rounded.
std::optional<int> wholeNumberIn(const QString &text, double minimum, double maximum)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

QString quotedValue(const QString &value)
{
    return QStringLiteral("\u201c%1\u201d").arg(value);
}

} // namespace

RecipeRestorer::Outcome RecipeRestorer::apply(const PictureRecipe &recipe, StabilityAiData &data)
{
    Outcome outcome;
    // Both texts go into a single arg() call, so a "%1" inside a recipe's value is not taken for a
    // place marker.
    const auto leaveOut = [&](const QString &what, const QString &value) {
        outcome.leftOut.append(QStringLiteral("%1 %2").arg(what, quotedValue(value)));
    };

    // A prompt of nothing but spaces counts as absent, so the outcome carries none. Any other
    // prompt keeps its outer spaces.
    if (recipe.prompt && !recipe.prompt->trimmed().isEmpty()) {
        outcome.prompt = UserCharacters::prefix(*recipe.prompt, promptLimit);
        if (*outcome.prompt != *recipe.prompt)
            outcome.leftOut.append(
                QStringLiteral("the end of the prompt past %1 characters").arg(promptLimit));
    }
    // Requests have no field for it, so it is named without its text.
    if (recipe.negativePrompt && !recipe.negativePrompt->trimmed().isEmpty())
        outcome.leftOut.append(QStringLiteral("the negative prompt"));

    if (recipe.model) {
        if (const auto engine = engineNamed(*recipe.model)) {
            data.inferenceEngineModel = *engine;
            outcome.restoredExpertSettings = true;
        } else {
            leaveOut(QStringLiteral("the model"), *recipe.model);
        }
    }
    if (recipe.sampler) {
        // Two lookups must succeed: the recipe's name is translated to ours, then ours must be a
        // known case. Failing either leaves the sampler as it was.
        const auto name = CommonRecipeFormat::ourSamplerName(recipe.sampler->trimmed());
        if (const auto sampler = name ? SamplerEngine::fromRawValue(*name) : std::nullopt) {
            data.samplingEngine = *sampler;
            outcome.restoredExpertSettings = true;
        } else {
            leaveOut(QStringLiteral("the sampler"), *recipe.sampler);
        }
    }
    if (recipe.steps) {
        const ExpertModeAttributeModel range = ExpertModeAttributeModel::steps();
        if (const auto steps = wholeNumberIn(*recipe.steps, range.minimumValue, range.maximumValue)) {
            data.steps = *steps;
            outcome.restoredExpertSettings = true;
        } else {
            leaveOut(QStringLiteral("steps"), *recipe.steps);
        }
    }
    if (recipe.cfgScale) {
        // The panel sets whole numbers only: 7.5 becomes 7 and is named as changed.
        const ExpertModeAttributeModel range = ExpertModeAttributeModel::cfgScale();
        bool ok = false;
        const double scale = recipe.cfgScale->trimmed().toDouble(&ok);
        // Text that parses as "nan" fails both comparisons and is left out like any value outside
        // the range.
        if (ok && scale >= range.minimumValue && scale <= range.maximumValue) {
            data.cfgScale = int(std::trunc(scale));
            outcome.restoredExpertSettings = true;
            // 7.5 was stored as 7 and differs, so it is reported; "7.0" equals 7 and is not.
            if (double(data.cfgScale) != scale)
                outcome.leftOut.append(QStringLiteral("the fraction of CFG scale %1 (%2 was used)")
                                           .arg(*recipe.cfgScale)
                                           .arg(data.cfgScale));
        } else {
            leaveOut(QStringLiteral("CFG scale"), *recipe.cfgScale);
        }
    }
    if (recipe.seed) {
        bool ok = false;
        const qint64 seed = recipe.seed->trimmed().toLongLong(&ok);
        // Zero passes here and means no fixed seed. Negative numbers other than -1 are left out,
        // as is text too large for qint64.
        if (ok && seed >= 0) {
            data.seed = seed;
            outcome.restoredExpertSettings = true;
        } else if (ok && seed == -1) {
            // Those tools write -1 for "pick one at random", which is our 0.
            data.seed = 0;
            outcome.restoredExpertSettings = true;
        } else {
            leaveOut(QStringLiteral("the seed"), *recipe.seed);
        }
    }
    if (recipe.width && recipe.height) {
        bool widthOk = false;
        bool heightOk = false;
        const int width = recipe.width->toInt(&widthOk);
        const int height = recipe.height->toInt(&heightOk);
        // The size is used only if it maps to a ratio, because the request keeps ratio, width and
        // height together.
        const auto ratio = widthOk && heightOk ? AspectRatio::forSize(width, height) : std::nullopt;
        if (ratio) {
            data.setAspectRatio(*ratio);
            outcome.restoredExpertSettings = true;
        } else {
            leaveOut(QStringLiteral("the size"), *recipe.width + QLatin1Char('x') + *recipe.height);
        }
    }
    // Settings with no counterpart here are reported under their own key, unless they are
    // informational.
    for (const auto &[key, value] : recipe.otherSettings) {
        if (!informationalSettings.contains(key))
            outcome.leftOut.append(QStringLiteral("%1 %2").arg(key, quotedValue(value)));
    }
    return outcome;
}

RecipeRestorer::Outcome RecipeRestorer::restore(
    const PictureRecipeFile::Opened &picture, StabilityAiData &data)
{
    if (picture.recipe)
        return apply(*picture.recipe, data);
    Outcome outcome;
    // Only the starting image changes; every other setting in the request stays as it was.
    data.inputImage = picture.image;
    outcome.becameStartingImage = true;
    // Set although no setting was read, so that the caller turns the expert panel on.
    outcome.restoredExpertSettings = true;
    return outcome;
}

QString RecipeRestorer::leftOutMessage(const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return QString();
    return QStringLiteral(
        "The picture\u2019s settings were restored except for what this app cannot make: %1.")
        .arg(leftOut.join(QStringLiteral("; ")));
}
