/*
 * Loads styles, random prompts, modifiers and ideas from four JSON files and prepares the replies
 * made of them. load() stops at the first bad entry, so a caller gets a whole catalogue or none.
 * Styles and ideas are kept both as records for lookups and as JSON templates, in which
 * stylesJson() and ideasJson() put the public base URL on each call. The image links in those
 * templates and pictureJob() share one naming scheme, a "style-" or "idea-" prefix and the slug,
 * so a change to one has to be made in the other and in pictureNames().
 */
#include "catalogue/Catalogue.h"

#include "generation/Engines.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// Stands for the public base URL in the prepared replies; load() refuses catalogue text holding it.
const QByteArray kBase = QByteArrayLiteral("{{base}}");

// Absent on failure, with the reason in *error, which must not be null here; load() sees to that.
std::optional<QJsonArray> readArray(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the catalogue file %1.").arg(path);
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    // Checked on the raw bytes. Text like this in an entry would be replaced by the URL together
    // with the real placeholders.
    if (content.contains(kBase)) {
        *error = QStringLiteral("The catalogue file %1 holds the reserved text %2.")
                     .arg(path, QString::fromLatin1(kBase));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (!document.isArray()) {
        *error = QStringLiteral("The catalogue file %1 is not a JSON array (%2).")
                     .arg(path, parseError.errorString());
        return std::nullopt;
    }
    return document.array();
}

bool validSlug(const QString &slug)
{
    // One letter or digit, then up to 60 letters, digits or hyphens: "oil-paint" passes, "-oil"
    // and "Oil" do not. Slugs go into image links and names unescaped.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,60}$"));
    return pattern.match(slug).hasMatch();
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

std::optional<Catalogue> Catalogue::load(QString *error, const QString &directory)
{
    // Lets the code below write its message without testing the pointer each time.
    QString ignored;
    if (!error)
        error = &ignored;
    // Without a directory the files come from the Qt resources built into the program.
    const QString root = directory.isEmpty() ? QStringLiteral(":/brisma-backend/catalogue") : directory;
    // Each file is read only if the one before it was, so the first failure's message is not
    // overwritten and testing ideas alone covers all four.
    const auto styles = readArray(root + QStringLiteral("/styles.json"), error);
    const auto prompts = styles ? readArray(root + QStringLiteral("/prompts.json"), error) : std::nullopt;
    const auto enhancers
        = prompts ? readArray(root + QStringLiteral("/enhancers.json"), error) : std::nullopt;
    const auto ideas = enhancers ? readArray(root + QStringLiteral("/ideas.json"), error) : std::nullopt;
    if (!ideas)
        return std::nullopt;

    Catalogue catalogue;
    // Shared by styles and ideas, with the prefix as part of the key: a style and an idea may have
    // the same slug, two styles may not.
    QSet<QString> slugs;
    QJsonArray styleReply;
    for (const QJsonValue &value : *styles) {
        // An entry that is not an object becomes an empty one, whose empty slug then fails the
        // check below.
        const QJsonObject o = value.toObject();
        // The values are matched to Style's members by position, so their order here must follow
        // the declaration. A missing seed becomes 1.
        Style style {o.value(QStringLiteral("slug")).toString(), o.value(QStringLiteral("name")).toString(),
            o.value(QStringLiteral("prompt")).toString(), o.value(QStringLiteral("preview")).toString(),
            o.value(QStringLiteral("seed")).toInteger(1)};
        if (!validSlug(style.slug) || style.name.isEmpty()
            || slugs.contains(QStringLiteral("style-") + style.slug)) {
            *error
                = QStringLiteral("The style \"%1\" has no name or a bad or repeated slug.").arg(style.name);
            return std::nullopt;
        }
        slugs.insert(QStringLiteral("style-") + style.slug);
        styleReply.append(QJsonObject {
            {QStringLiteral("name"), style.name},
            {QStringLiteral("prompt"), style.prompt},
            {QStringLiteral("iconUrl"),
                QString::fromLatin1(kBase) + QStringLiteral("images/style-") + style.slug
                    + QStringLiteral(".png")},
        });
        catalogue.m_styles.append(style);
    }

    QJsonArray promptReply;
    for (const QJsonValue &value : *prompts) {
        // Trimming is only for the test; the prompt is sent with its spaces as written.
        if (!value.isString() || value.toString().trimmed().isEmpty()) {
            *error = QStringLiteral("Every random prompt must be a non-empty text.");
            return std::nullopt;
        }
        promptReply.append(QJsonObject {{QStringLiteral("prompt"), value.toString()}});
    }

    QJsonArray enhancerReply;
    for (const QJsonValue &value : *enhancers) {
        const QJsonObject o = value.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        const QString prompt = o.value(QStringLiteral("prompt")).toString();
        const QString category = o.value(QStringLiteral("category")).toString();
        if (name.isEmpty() || prompt.isEmpty() || category.isEmpty()) {
            *error = QStringLiteral("Every modifier needs a name, a prompt and a category.");
            return std::nullopt;
        }
        enhancerReply.append(QJsonObject {{QStringLiteral("name"), name}, {QStringLiteral("prompt"), prompt},
            {QStringLiteral("category"), category}});
    }

    QJsonArray ideaReply;
    for (const QJsonValue &value : *ideas) {
        const QJsonObject o = value.toObject();
        Idea idea;
        idea.slug = o.value(QStringLiteral("slug")).toString();
        idea.prompt = o.value(QStringLiteral("prompt")).toString();
        // An idea needs only a slug and a prompt. A missing number or engine takes the default
        // given here, for example 512 by 512 with 30 steps.
        idea.width = o.value(QStringLiteral("width")).toInt(512);
        idea.height = o.value(QStringLiteral("height")).toInt(512);
        idea.seed = o.value(QStringLiteral("seed")).toInteger(1);
        idea.steps = o.value(QStringLiteral("steps")).toInt(30);
        idea.cfgScale = o.value(QStringLiteral("cfgScale")).toInt(7);
        idea.samples = o.value(QStringLiteral("samples")).toInt(1);
        idea.engine = o.value(QStringLiteral("engine")).toString(QStringLiteral("stable-diffusion-v1-5"));
        // Looked up while loading, so that an idea naming an unknown engine is refused here. The
        // reply below also relies on the pointer not being null.
        const Engines::Engine *engine = Engines::find(idea.engine);
        // Both sides may be from 64 to 1024, the limits included.
        if (!validSlug(idea.slug) || idea.prompt.isEmpty() || !engine
            || slugs.contains(QStringLiteral("idea-") + idea.slug) || idea.width < 64 || idea.width > 1024
            || idea.height < 64 || idea.height > 1024) {
            *error = QStringLiteral("The idea \"%1\" is incomplete or repeats a slug.").arg(idea.slug);
            return std::nullopt;
        }
        slugs.insert(QStringLiteral("idea-") + idea.slug);
        // The reply carries the numbers as texts, 512 as "512", and the engine's display name as
        // model; the record appended to m_ideas keeps the numbers and the engine's id.
        ideaReply.append(QJsonObject {
            {QStringLiteral("prompt"), idea.prompt},
            {QStringLiteral("imgSrc"),
                QString::fromLatin1(kBase) + QStringLiteral("images/idea-") + idea.slug
                    + QStringLiteral(".png")},
            {QStringLiteral("width"), QString::number(idea.width)},
            {QStringLiteral("height"), QString::number(idea.height)},
            {QStringLiteral("seed"), QString::number(idea.seed)},
            {QStringLiteral("steps"), QString::number(idea.steps)},
            {QStringLiteral("cfgScale"), QString::number(idea.cfgScale)},
            {QStringLiteral("samples"), QString::number(idea.samples)},
            {QStringLiteral("model"), engine->displayName},
        });
        catalogue.m_ideas.append(idea);
    }

    // Only styles and ideas contain image links, so these two stay templates while the other two
    // replies are final.
    catalogue.m_stylesTemplate = compact(styleReply);
    catalogue.m_ideasTemplate = compact(ideaReply);
    catalogue.m_promptsJson = compact(promptReply);
    catalogue.m_enhancersJson = compact(enhancerReply);
    catalogue.m_promptCount = int(promptReply.size());
    catalogue.m_enhancerCount = int(enhancerReply.size());
    return catalogue;
}

QByteArray Catalogue::stylesJson(const QString &base) const
{
    // The base is a checked host or the configured URL: no character in it needs JSON escaping.
    return QByteArray(m_stylesTemplate).replace(kBase, base.toUtf8());
}

QByteArray Catalogue::ideasJson(const QString &base) const
{
    // Works on a copy, so the template keeps its placeholders for the next call. The base must end
    // in a slash, because "images/" follows the placeholder directly.
    return QByteArray(m_ideasTemplate).replace(kBase, base.toUtf8());
}

// Finds what to paint for a picture name without its ".png" ending. Absent when the prefix or the
// slug is unknown.
std::optional<PaintJob> Catalogue::pictureJob(const QString &name) const
{
    if (name.startsWith(QLatin1String("style-"))) {
        // 6 is the length of "style-": "style-oil-paint" gives "oil-paint".
        const QString slug = name.mid(6);
        for (const Style &style : m_styles) {
            if (style.slug == slug) {
                PaintJob job;
                // A style's picture shows its preview subject, with the style's own prompt as the
                // look. Size, steps and the other settings keep PaintJob's defaults.
                job.prompt = style.preview;
                job.look = style.prompt;
                job.seed = style.seed;
                return job;
            }
        }
    } else if (name.startsWith(QLatin1String("idea-"))) {
        const QString slug = name.mid(5);
        for (const Idea &idea : m_ideas) {
            if (idea.slug == slug) {
                PaintJob job;
                // An idea brings its own size and settings, but no look: its prompt says it all.
                job.prompt = idea.prompt;
                job.width = idea.width;
                job.height = idea.height;
                job.seed = idea.seed;
                job.steps = idea.steps;
                job.cfgScale = idea.cfgScale;
                job.engine = idea.engine;
                return job;
            }
        }
    }
    return std::nullopt;
}

// Gives the names in the form pictureJob() takes, styles before ideas, each in file order.
QStringList Catalogue::pictureNames() const
{
    QStringList names;
    for (const Style &style : m_styles)
        names.append(QStringLiteral("style-") + style.slug);
    for (const Idea &idea : m_ideas)
        names.append(QStringLiteral("idea-") + idea.slug);
    return names;
}

std::optional<QString> Catalogue::stylePrompt(const QString &name) const
{
    // Names, unlike slugs, are not checked for repeats; the first in file order wins. Case and
    // spaces around the given name are ignored, so " oil paint " finds "Oil Paint". A known style
    // may return an empty text, which is not the same as absent.
    for (const Style &style : m_styles) {
        if (style.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return style.prompt;
    }
    return std::nullopt;
}
