#include "paint/PromptTraits.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// A keyword is one or more words. Its last word matches any word that starts with it when it is
// longer than four letters ("mountain" finds "mountains"); shorter words must match whole, with an
// optional plural ending, so that "sea" does not find "season". A word ending in '!' matches only
// itself ("tree!" does not find "trees").
class WordMatcher
{
public:
    explicit WordMatcher(const QString &prompt)
    {
        QString text = prompt.toLower();
        for (QChar &c : text) {
            if (!(c.isLetterOrNumber() || c == u'&'))
                c = u' ';
        }
        m_words = text.split(u' ', Qt::SkipEmptyParts);
    }

    // Word index of the last occurrence of any of the keywords, or -1.
    int lastIndexOf(std::initializer_list<const char *> keywords) const
    {
        int best = -1;
        for (const char *keyword : keywords) {
            const QStringList parts = QString::fromLatin1(keyword).split(u' ', Qt::SkipEmptyParts);
            for (int i = int(m_words.size()) - int(parts.size()); i >= 0; --i) {
                if (matchesAt(parts, i)) {
                    best = std::max(best, i);
                    break;
                }
            }
        }
        return best;
    }

    int firstIndexOf(std::initializer_list<const char *> keywords) const
    {
        int best = -1;
        for (const char *keyword : keywords) {
            const QStringList parts = QString::fromLatin1(keyword).split(u' ', Qt::SkipEmptyParts);
            for (int i = 0; i + int(parts.size()) <= int(m_words.size()); ++i) {
                if (matchesAt(parts, i)) {
                    if (best < 0 || i < best)
                        best = i;
                    break;
                }
            }
        }
        return best;
    }

    bool contains(std::initializer_list<const char *> keywords) const { return lastIndexOf(keywords) >= 0; }

    int wordCount() const { return int(m_words.size()); }
    QString word(int i) const { return i >= 0 && i < m_words.size() ? m_words[i] : QString(); }

private:
    bool matchesAt(const QStringList &parts, int at) const
    {
        for (int k = 0; k < parts.size(); ++k) {
            const QString &word = m_words[at + k];
            QString part = parts[k];
            if (part.endsWith(u'!')) {
                part.chop(1);
                if (word != part)
                    return false;
                continue;
            }
            const bool last = k == parts.size() - 1;
            if (last && part.size() > 4) {
                if (!word.startsWith(part))
                    return false;
            } else if (word != part && word != part + u's' && word != part + QStringLiteral("es")) {
                return false;
            }
        }
        return true;
    }

    QStringList m_words;
};

template<typename T> struct Rule
{
    T value;
    std::initializer_list<const char *> keywords;
};

// The rule whose keyword comes last in the prompt: a style's words are appended to the user's, so
// the chosen style wins over a look the user mentioned in passing.
template<typename T> std::optional<T> latest(const WordMatcher &words, std::initializer_list<Rule<T>> rules)
{
    std::optional<T> found;
    int foundAt = -1;
    for (const auto &rule : rules) {
        const int at = words.lastIndexOf(rule.keywords);
        if (at > foundAt) {
            foundAt = at;
            found = rule.value;
        }
    }
    return found;
}

template<typename T> QList<T> inOrder(const WordMatcher &words, std::initializer_list<Rule<T>> rules)
{
    QList<std::pair<int, T>> hits;
    for (const auto &rule : rules) {
        const int at = words.firstIndexOf(rule.keywords);
        if (at >= 0)
            hits.append({at, rule.value});
    }
    std::stable_sort(
        hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<T> values;
    for (const auto &hit : hits)
        values.append(hit.second);
    return values;
}

struct NamedColour
{
    const char *name;
    QRgb rgb;
};

constexpr NamedColour kColours[] = {
    {"red", 0xd7263d},
    {"crimson", 0xb3122e},
    {"scarlet", 0xe0301e},
    {"ruby", 0xc41e3a},
    {"orange", 0xff7b25},
    {"amber", 0xffb000},
    {"gold", 0xf2b632},
    {"golden", 0xf2b632},
    {"yellow", 0xf5d90a},
    {"lemon", 0xfff44f},
    {"lime", 0x9be22d},
    {"green", 0x3a9d23},
    {"emerald", 0x0f9b6c},
    {"jade", 0x00a86b},
    {"mint", 0x7fe0b0},
    {"teal", 0x138d90},
    {"turquoise", 0x30d5c8},
    {"cyan", 0x22c7e8},
    {"aqua", 0x3fd8e8},
    {"blue", 0x2e5eaa},
    {"azure", 0x3f8efc},
    {"cobalt", 0x0047ab},
    {"sapphire", 0x0f52ba},
    {"navy", 0x1b2a6b},
    {"indigo", 0x3f2b96},
    {"violet", 0x8f3fd1},
    {"purple", 0x7b2cbf},
    {"lavender", 0xb57edc},
    {"magenta", 0xd6249f},
    {"fuchsia", 0xe03fd8},
    {"pink", 0xff6fb5},
    {"rose", 0xe8647d},
    {"peach", 0xffb38a},
    {"coral", 0xff6f59},
    {"salmon", 0xfa8072},
    {"brown", 0x7a4a2a},
    {"copper", 0xb87333},
    {"bronze", 0xcd7f32},
    {"rust", 0xb7410e},
    {"silver", 0xc0c7d0},
    {"white", 0xf4f4f4},
    {"ivory", 0xfffff0},
    {"black", 0x151515},
    {"grey", 0x8a8a8a},
    {"gray", 0x8a8a8a},
    {"sepia", 0x9e7a55},
};

ColourTarget targetOf(const QString &noun)
{
    static const QHash<QString, ColourTarget> nouns = [] {
        QHash<QString, ColourTarget> map;
        for (const char *w : {"sky", "skies", "clouds", "cloud", "sunset", "sunrise", "sun", "nebula", "haze",
                 "light", "lights", "glow", "aurora", "moon", "horizon", "dusk", "dawn", "twilight", "stars",
                 "galaxy", "mist", "fog", "smoke"})
            map.insert(QLatin1String(w), ColourTarget::Sky);
        for (const char *w : {"lake", "sea", "ocean", "water", "waters", "river", "waves", "wave", "lagoon",
                 "pond", "bay", "pool", "reef", "ice"})
            map.insert(QLatin1String(w), ColourTarget::Water);
        for (const char *w : {"hills", "hill", "mountains", "mountain", "dunes", "dune", "sand", "fields",
                 "field", "forest", "trees", "leaves", "grass", "meadow", "meadows", "valley", "rocks",
                 "cliffs", "canyon", "desert", "wheat", "moss", "jungle", "woods", "plains"})
            map.insert(QLatin1String(w), ColourTarget::Land);
        for (const char *w : {"flowers", "flower", "poppies", "roses", "tulips", "blossoms", "blossom",
                 "petals", "lanterns", "balloons", "balloon", "wildflowers", "sunflowers", "lilies"})
            map.insert(QLatin1String(w), ColourTarget::Blossom);
        for (const char *w : {"neon", "signs", "city", "buildings", "towers", "castle", "roofs", "windows",
                 "boat", "boats", "sails", "lighthouse", "barn", "canoe", "car", "train"})
            map.insert(QLatin1String(w), ColourTarget::Accent);
        return map;
    }();
    return nouns.value(noun, ColourTarget::General);
}

} // namespace

PromptTraits PromptTraits::fromPrompt(const QString &prompt)
{
    const WordMatcher words(prompt);
    PromptTraits traits;

    traits.treatment = latest<Treatment>(words,
        {
            {Treatment::Photographic,
                {"photo", "photograph", "photography", "photorealistic", "35mm", "dslr", "bokeh", "hdr"}},
            {Treatment::Oil, {"oil", "impasto", "oil on canvas"}},
            {Treatment::Watercolour, {"watercolor", "watercolour", "aquarelle", "gouache"}},
            {Treatment::PixelArt, {"pixel", "pixelated", "8 bit", "16 bit", "retro game", "sprite"}},
            {Treatment::Neon, {"neon", "cyberpunk", "blacklight", "glowing lines"}},
            {Treatment::Sketch, {"sketch", "pencil", "charcoal", "graphite"}},
            {Treatment::Ink, {"ukiyo", "woodblock", "ink", "sumi", "japanese print"}},
            {Treatment::LowPoly, {"low poly", "lowpoly", "polygonal", "polygon", "geometric"}},
            {Treatment::StainedGlass, {"stained glass", "cathedral window"}},
            {Treatment::PopArt, {"pop art", "comic", "halftone", "comic book"}},
            {Treatment::Impressionist, {"impressionism", "impressionist", "plein air", "brushwork"}},
            {Treatment::Synthwave, {"synthwave", "vaporwave", "retrowave", "outrun", "80s", "1980s"}},
            {Treatment::Pastel, {"pastel", "dreamy", "dreamlike", "soft colors", "soft colours"}},
            {Treatment::Mosaic, {"mosaic", "tiles", "tesserae"}},
            {Treatment::Cinematic, {"cinematic", "film still", "movie still", "anamorphic", "epic scene"}},
            {Treatment::Fantasy, {"fantasy", "ethereal", "magical", "enchanted", "fairy", "mystical"}},
            {Treatment::Anime, {"anime", "manga", "cel shaded", "cel shading", "cartoon", "ghibli"}},
            {Treatment::Noir, {"noir", "black and white", "monochrome", "grayscale", "greyscale", "b&w"}},
        });
    // General words only count when nothing more specific was named: a "watercolor painting" is a
    // watercolour, a "painting" alone is oil.
    if (!traits.treatment) {
        traits.treatment = latest<Treatment>(words,
            {
                {Treatment::Oil, {"painting", "canvas", "painted"}},
                {Treatment::Sketch, {"drawing", "line art", "drawn"}},
                {Treatment::Photographic, {"realistic", "photoreal"}},
            });
    }

    traits.time = latest<TimeOfDay>(words,
        {
            {TimeOfDay::Dawn, {"dawn", "sunrise", "morning", "daybreak", "first light"}},
            {TimeOfDay::Day,
                {"day", "daytime", "midday", "noon", "daylight", "sunny", "afternoon", "blue sky"}},
            {TimeOfDay::Sunset,
                {"sunset", "dusk", "golden hour", "evening", "twilight", "sundown", "sunsets"}},
            {TimeOfDay::Night,
                {"night", "midnight", "moonlit", "moonlight", "starry", "stars", "nocturne", "nighttime",
                    "milky way"}},
        });

    traits.weather = latest<Weather>(words,
        {
            {Weather::Clear, {"clear sky", "cloudless"}},
            {Weather::Cloudy, {"cloud", "clouds", "cloudy", "overcast"}},
            {Weather::Fog, {"fog", "foggy", "mist", "misty", "haze", "hazy"}},
            {Weather::Rain,
                {"rain", "rainy", "storm", "stormy", "thunder", "drizzle", "downpour", "thunderstorm"}},
            {Weather::Snow, {"snowfall", "snowing", "blizzard", "snowstorm", "falling snow", "snowflake"}},
        });

    traits.landscapes = inOrder<Landscape>(words,
        {
            {Landscape::Mountains,
                {"mountain", "peak", "alps", "alpine", "cliff", "canyon", "volcano", "summit", "ridge",
                    "himalaya"}},
            {Landscape::Sea,
                {"sea", "ocean", "beach", "coast", "coastal", "wave", "shore", "island", "harbor", "harbour",
                    "bay", "tropical", "lagoon", "seaside", "surf"}},
            {Landscape::Lake, {"lake", "river", "pond", "reflection", "fjord", "stream"}},
            {Landscape::Forest, {"forest", "woods", "woodland", "jungle", "pine", "trees", "taiga", "grove"}},
            {Landscape::City,
                {"city", "cities", "skyline", "street", "metropolis", "town", "building", "skyscraper",
                    "urban", "downtown", "cyberpunk", "rooftop", "alley"}},
            {Landscape::Desert, {"desert", "dune", "sahara", "sand", "oasis", "pyramid", "caravan"}},
            {Landscape::Space,
                {"space", "galaxy", "nebula", "cosmos", "cosmic", "astronaut", "universe", "orbit",
                    "spaceship"}},
            {Landscape::Meadow,
                {"meadow", "field", "flower", "garden", "hill", "hills", "prairie", "valley", "countryside",
                    "farm", "tulip", "lavender", "grass", "spring", "blossom", "poppies", "wildflower"}},
        });

    traits.motifs = inOrder<Motif>(words,
        {
            {Motif::Castle, {"castle", "palace", "fortress", "kingdom", "citadel", "tower"}},
            {Motif::Lighthouse, {"lighthouse"}},
            {Motif::LoneTree, {"tree!", "lone tree", "oak!", "cherry blossom", "sakura", "willow", "bonsai"}},
            {Motif::Balloons, {"balloon"}},
            {Motif::Birds, {"bird", "crane", "flock", "seagull", "eagle", "swallow"}},
            {Motif::Aurora, {"aurora", "northern lights"}},
            {Motif::Moon, {"moon", "moons", "moonrise"}},
            {Motif::Planet, {"planet", "saturn", "jupiter", "planets"}},
            {Motif::Waterfall, {"waterfall", "cascade"}},
            {Motif::Pyramids, {"pyramid", "pyramids"}},
            {Motif::Waves, {"wave", "waves", "surf", "breakers", "stormy sea", "crashing"}},
            {Motif::Boats,
                {"boat", "ship", "sail", "sailing", "canoe", "harbor", "harbour", "fishing", "yacht"}},
        });

    // Colours in the order they are named, each with what it colours (the noun right after it).
    for (int i = 0; i < words.wordCount(); ++i) {
        const QString word = words.word(i);
        const QString next = words.word(i + 1);
        if (next == QLatin1String("hour"))
            continue; // "golden hour" is a time of day
        ColourTarget target = targetOf(next);
        if (target == ColourTarget::General)
            target = targetOf(words.word(i + 2));
        auto add = [&](const QColor &colour) {
            for (const Colour &known : std::as_const(traits.colours)) {
                if (known.colour == colour && known.target == target)
                    return;
            }
            traits.colours.append({colour, target});
        };
        for (const auto &named : kColours) {
            if (word == QLatin1String(named.name)) {
                add(QColor::fromRgb(named.rgb));
                break;
            }
        }
        if (word == QLatin1String("rainbow")) {
            for (QRgb rgb : {0xe8443aU, 0xf5a623U, 0x3fbf4aU, 0x2e86deU, 0x8e44adU})
                add(QColor::fromRgb(rgb));
        }
    }

    // Flowers that are their own colour.
    const std::pair<const char *, QRgb> flowerColours[] = {
        {"poppies", 0xd7263d},
        {"poppy", 0xd7263d},
        {"sunflowers", 0xf5c400},
        {"sakura", 0xffb7d0},
        {"roses", 0xd8345f},
        {"cherry blossom", 0xffb7d0},
        {"lavender", 0xa070d8},
    };
    for (const auto &[flower, rgb] : flowerColours) {
        if (words.contains({flower}))
            traits.colours.append({QColor::fromRgb(rgb), ColourTarget::Blossom});
    }

    traits.dark
        = words.contains({"dark", "gloomy", "moody", "ominous", "gothic", "shadows", "horror", "eerie"});
    traits.bright
        = words.contains({"bright", "radiant", "luminous", "sunlit", "glowing", "shiny", "cheerful"});
    traits.vivid = words.contains(
        {"vibrant", "vivid", "colorful", "colourful", "saturated", "psychedelic", "rainbow", "neon"});
    traits.muted = words.contains({"muted", "faded", "subdued", "vintage", "sepia", "desaturated", "pastel"});
    traits.autumn = words.contains({"autumn", "autumnal", "fall foliage", "fall!", "maple"});
    traits.wintry = words.contains({"snow", "snowy", "winter", "wintry", "frost", "frosty", "icy", "frozen",
        "ice!", "glacier", "arctic", "snowcapped", "polar", "iceberg"});
    return traits;
}
