/*
 * Converts a picture recipe to the plain "parameters" text and back. Writing puts out the prompt,
 * the negative prompt and one line of comma-separated settings; reading takes the last line as
 * settings when it looks like one and divides the rest into the two prompts. Both directions share
 * the quoting rules, so a value may itself hold commas. Sampler names are translated on writing
 * only; read keeps the spelling it finds, and ourSamplerName does the way back.
 */
#include "core/model/CommonRecipeFormat.h"

#include "core/model/SamplerEngine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct SamplerName
{
    const char *ours;
    const char *common;
};

constexpr SamplerName samplerNames[] = {
    {"ddim", "DDIM"},
    {"plms", "PLMS"},
    {"k_euler", "Euler"},
    {"k_euler_ancestral", "Euler a"},
    {"k_heun", "Heun"},
    {"k_dpm_2", "DPM2"},
    {"k_dpm_2_ancestral", "DPM2 a"},
    {"k_lms", "LMS"},
    {"k_dpmpp_2s_ancestral", "DPM++ 2S a"},
    {"k_dpmpp_2m", "DPM++ 2M"},
};

// One "Key: value" of the settings line; a value holding a comma comes quoted, JSON-style.
const QRegularExpression &settingPattern()
{
    // The quoted form is tried before the plain one, so the comma in `Model: "a, b"` stays inside
    // the value. A key needs at least two characters and may hold spaces, as "CFG scale" does.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\s*(\w[\w \-/]+):\s*("(?:\\.|[^\\"])+"|[^,]*)(?:,|$))"));
    return pattern;
}

QString quoted(const QString &value)
{
    // These are the values that could be mistaken for a separator, a new line, another key or an
    // already quoted value; others stay bare.
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char(':')) && !value.startsWith(QLatin1Char('"')))
        return value;
    const QByteArray json = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // The value was serialised as a one-element array; cutting the first and last character
    // removes the brackets and leaves the JSON string.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString unquoted(const QString &value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    // QJsonDocument parses only an array or object at the top level, so the string is wrapped in
    // brackets. Text that does not come out as exactly one string is returned as it stands.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + value.toUtf8() + "]");
    if (!document.isArray() || document.array().size() != 1 || !document.array().at(0).isString())
        return value;
    return document.array().at(0).toString();
}

QList<QPair<QString, QString>> settingsOf(const QString &line)
{
    QList<QPair<QString, QString>> settings;
    auto matches = settingPattern().globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        settings.append({match.captured(1).trimmed(), unquoted(match.captured(2).trimmed())});
    }
    return settings;
}

} // namespace

QString CommonRecipeFormat::commonSamplerName(const QString &ourName)
{
    for (const SamplerName &name : samplerNames) {
        if (ourName == QLatin1String(name.ours))
            return QString::fromLatin1(name.common);
    }
    // A sampler without a common name is passed on unchanged.
    return ourName;
}

std::optional<QString> CommonRecipeFormat::ourSamplerName(const QString &name)
{
    // Our own names are accepted first and returned as given; the common names match in either
    // case, so "euler A" gives k_euler_ancestral.
    if (AIArtDataModel::SamplerEngine::fromRawValue(name))
        return name;
    for (const SamplerName &known : samplerNames) {
        if (name.compare(QLatin1String(known.common), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.ours);
    }
    return std::nullopt;
}

QString CommonRecipeFormat::write(const PictureRecipe &recipe)
{
    QStringList lines;
    // A missing prompt still takes up the first line, as an empty one; read trims it away and
    // leaves the prompt absent.
    lines.append(recipe.prompt.value_or(QString()));
    if (recipe.negativePrompt)
        lines.append(QStringLiteral("Negative prompt: ") + *recipe.negativePrompt);

    QStringList settings;
    const auto add = [&](const char *key, const std::optional<QString> &value) {
        if (value)
            settings.append(QLatin1String(key) + QLatin1String(": ") + quoted(*value));
    };
    add("Steps", recipe.steps);
    add("Sampler", recipe.sampler ? std::optional(commonSamplerName(*recipe.sampler)) : std::nullopt);
    add("CFG scale", recipe.cfgScale);
    add("Seed", recipe.seed);
    // A size with only one known side is left out.
    if (recipe.width && recipe.height)
        settings.append(QStringLiteral("Size: %1x%2").arg(*recipe.width, *recipe.height));
    add("Model", recipe.model);
    for (const auto &[key, value] : recipe.otherSettings)
        settings.append(key + QLatin1String(": ") + quoted(value));
    lines.append(settings.join(QLatin1String(", ")));
    return lines.join(QLatin1Char('\n'));
}

std::optional<PictureRecipe> CommonRecipeFormat::read(const QString &text)
{
    QString body = text;
    // Windows line ends are unified and outer blank lines trimmed first, so that the last line is
    // the one that may hold settings.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body = body.trimmed();
    if (body.isEmpty())
        return std::nullopt;

    QStringList lines = body.split(QLatin1Char('\n'));
    QList<QPair<QString, QString>> settings = settingsOf(lines.constLast());
    // A last line with fewer than three settings is part of the prompt, as those tools read it.
    if (settings.size() >= 3)
        lines.removeLast();
    else
        settings.clear();

    PictureRecipe recipe;
    QStringList prompt;
    QStringList negative;
    bool inNegative = false;
    for (const QString &line : lines) {
        QString part = line;
        // Only the first marker switches over; from there on each line belongs to the negative
        // prompt, even one that starts with the marker again.
        if (!inNegative && part.trimmed().startsWith(QLatin1String("Negative prompt:"))) {
            inNegative = true;
            part = part.trimmed().mid(int(qstrlen("Negative prompt:"))).trimmed();
        }
        (inNegative ? negative : prompt).append(part);
    }
    if (!prompt.isEmpty())
        recipe.prompt = prompt.join(QLatin1Char('\n')).trimmed();
    // A marker with nothing after it gives an empty negative prompt, which differs from an absent
    // one.
    if (inNegative)
        recipe.negativePrompt = negative.join(QLatin1Char('\n')).trimmed();

    static const QRegularExpression sizePattern(QStringLiteral(R"(^\s*(\d+)\s*x\s*(\d+)\s*$)"));
    // When a known key is repeated, the last value wins. A Size that is not two whole numbers
    // around an "x" is kept among the other settings, as are unknown keys in their order.
    for (const auto &[key, value] : settings) {
        if (key == QLatin1String("Steps"))
            recipe.steps = value;
        else if (key == QLatin1String("Sampler"))
            recipe.sampler = value;
        else if (key == QLatin1String("CFG scale"))
            recipe.cfgScale = value;
        else if (key == QLatin1String("Seed"))
            recipe.seed = value;
        else if (key == QLatin1String("Model"))
            recipe.model = value;
        else if (const auto size = sizePattern.match(value);
                 key == QLatin1String("Size") && size.hasMatch()) {
            recipe.width = size.captured(1);
            recipe.height = size.captured(2);
        } else
            recipe.otherSettings.append({key, value});
    }
    return recipe;
}
