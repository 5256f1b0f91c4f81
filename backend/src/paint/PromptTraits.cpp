/*
 * Turns a prompt into the traits a picture is painted from, by a fixed sequence of lookups over
 * one WordMatcher. Words are claimed as they are understood and later steps depend on those
 * claims: long names come first, then landscapes, motifs and place words, then colours and counts,
 * and after them the single-word subjects. Positions matter as much as the words, since counts,
 * colours and relations are read from neighbouring indexes. The overload that takes a look does
 * the whole reading twice and keeps the things to draw from the user's own prompt.
 */
#include "paint/PromptTraits.h"

#include "paint/DescribingWords.h"
#include "paint/PlaceReader.h"
#include "paint/SubjectCatalogue.h"
#include "paint/WordMatcher.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// One value and the words that call for it. The keyword list only refers to the array written at
// the call, so a rule must not be kept beyond that call.
template<typename T> struct Rule
{
    T value;
    std::initializer_list<const char *> keywords;
};

// The rule whose keyword comes last in the prompt: a style's words are appended to the user's, so
// the chosen style wins over a look the user mentioned in passing.
template<typename T> std::optional<T> latest(const WordMatcher &words, std::initializer_list<Rule<T>> rules)
{
    // Starting at -1 with a strict comparison means a rule with no match never wins, and of two
    // rules that match at the same word the earlier one stays. In "a photo of a cat, oil" the
    // photo keyword is at 1 and "oil" at 5, so Oil is the result. With no match at all the
    // optional stays empty.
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

// Unlike latest, this keeps the value of each rule that matches, once, ordered by where its first
// keyword stands. "a lake below a mountain" gives Lake before Mountains although the list has them
// the other way round.
template<typename T> QList<T> inOrder(const WordMatcher &words, std::initializer_list<Rule<T>> rules)
{
    QList<std::pair<int, T>> hits;
    for (const auto &rule : rules) {
        const int at = words.firstIndexOf(rule.keywords);
        if (at >= 0)
            hits.append({at, rule.value});
    }
    // The stable sort compares positions only, so rules that match at the same word keep their
    // order in the list.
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

// Single words only, since colourOf compares one word at a time. Some are also names of things,
// such as "rose", "peach" and "salmon", which is why fromPrompt checks the neighbours before it
// treats a word as a colour. Words that share a value, such as "gold" and "golden", count as the
// same colour when duplicates are dropped.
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

// The comparison is exact, so the word must be in lower case. The table leaves the alpha byte at
// zero; QColor::fromRgb ignores it and gives an opaque colour.
std::optional<QColor> colourOf(const QString &word)
{
    for (const auto &named : kColours) {
        if (word == QLatin1String(named.name))
            return QColor::fromRgb(named.rgb);
    }
    return std::nullopt;
}

// A word after which a noun phrase has ended: the prompt's end, or a word that links to the next.
bool endsPhrase(const QString &next)
{
    static const QSet<QString> links = [] {
        QSet<QString> set;
        for (const char *w : {"in", "on", "at", "with", "and", "of", "by", "under", "over", "near", "from",
                 "for", "beside", "behind", "above", "below", "among", "into", "is", "sitting", "standing"})
            set.insert(QLatin1String(w));
        return set;
    }();
    // An empty word stands for the end of the prompt. With "rose", a following "in" ends the
    // phrase and a following "garden" does not.
    return next.isEmpty() || links.contains(next);
}

// How many things a word counts: "three", "7", "pair"; 0 for "some"; -1 when it counts nothing.
int countOf(const QString &word)
{
    static const QHash<QString, int> counts = [] {
        QHash<QString, int> map;
        const char *numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
            "ten", "eleven", "twelve"};
        for (int i = 0; i < 12; ++i)
            map.insert(QLatin1String(numbers[i]), i + 1);
        for (const char *w : {"pair", "couple", "twin", "twins", "both"})
            map.insert(QLatin1String(w), 2);
        map.insert(QStringLiteral("few"), 3);
        map.insert(QStringLiteral("several"), 4);
        for (const char *w : {"many", "lots", "herd", "group", "crowd", "pack", "school", "swarm"})
            map.insert(QLatin1String(w), 5);
        return map;
    }();
    // The table is tried before digits, so words such as "pair" or "herd" get a fixed number.
    if (const auto it = counts.constFind(word); it != counts.constEnd())
        return *it;
    bool number = false;
    const int n = word.toInt(&number);
    // Digits are capped at 12, the highest number word: "50" gives 12. Zero, negative numbers and
    // mixed words such as "35mm" count nothing and give -1.
    return number && n > 0 ? std::min(n, 12) : -1;
}

// The count said just before a thing: "three red foxes", "a pair of swans".
int countBefore(const WordMatcher &words, int first)
{
    // Looks back over three words at most and stops at another subject, so that a number said of
    // an earlier thing is not taken for this one. In "three red foxes" it passes "red" and returns
    // 3; in "a pair of swans" it passes "of" and returns 2.
    for (int i = first - 1; i >= 0 && i >= first - 3; --i) {
        if (words.claimOf(i) == WordMatcher::Claim::Subject)
            break;
        int n = countOf(words.word(i));
        // Group names are asked for only when the word itself counts nothing and "of" follows it.
        // A group may answer 0, which is returned as it is and leaves the number to the caller.
        if (n < 0 && words.word(i + 1) == QLatin1String("of"))
            n = DescribingWords::groupCount(words.word(i)); // "a family of ducks"
        if (n >= 0)
            return n;
    }
    return -1;
}

// Says which part of the picture a colour belongs to, from the noun after it. A noun that is not
// listed gives General, which fromPrompt takes as a sign to try one word further on.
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

// Reads the prompt together with the look for style, time, weather, mood and colours, then
// replaces what is to be drawn with a reading of the prompt alone. A new trait that names
// something to draw must be added to the copies below, or words in a look would put things in the
// picture.
PromptTraits PromptTraits::fromPrompt(const QString &prompt, const QString &look)
{
    if (look.isEmpty())
        return fromPrompt(prompt);
    // The look goes last because latest prefers the keyword nearest the end. The comma and space
    // keep its first word from running into the prompt's last one.
    PromptTraits traits = fromPrompt(prompt + QStringLiteral(", ") + look);
    const PromptTraits named = fromPrompt(prompt);
    // Subjects and place have to be copied from the same reading, because place.carpet is an index
    // into subjects.
    traits.subjects = named.subjects;
    traits.landscapes = named.landscapes;
    traits.motifs = named.motifs;
    traits.boats = named.boats;
    traits.balloons = named.balloons;
    traits.windmills = named.windmills;
    traits.place = named.place;
    traits.portrait = named.portrait;
    return traits;
}

// The order of the steps below is part of the result: each claim made on the matcher can change
// what a later step finds or skips, so a step cannot be moved on its own.
PromptTraits PromptTraits::fromPrompt(const QString &prompt)
{
    WordMatcher words(prompt);
    PromptTraits traits;
    // Names of several words are the most specific things a prompt says: "palm tree" is a tree,
    // not a forest, and "hot dog" no dog.
    const SubjectCatalogue &catalogue = SubjectCatalogue::instance();
    QList<SubjectCatalogue::Found> found = catalogue.findLongNames(words);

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
        // These words need a second pass because latest takes the last match: in one shared list,
        // "painting" would beat "watercolor" in "watercolor painting" and give Oil.
        traits.treatment = latest<Treatment>(words,
            {
                {Treatment::Oil, {"painting", "canvas", "painted"}},
                {Treatment::Sketch, {"drawing", "line art", "drawn"}},
                {Treatment::Photographic, {"realistic", "photoreal"}},
            });
    }

    // Stays empty when the prompt names no time. When it names several, the last one counts:
    // "sunset turning to night" gives Night.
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

    // Only snow that is falling is listed as weather. Plain "snow" is a keyword of the wintry flag
    // further down, so snow on the ground does not ask for snowfall.
    traits.weather = latest<Weather>(words,
        {
            {Weather::Clear, {"clear sky", "cloudless"}},
            {Weather::Cloudy, {"cloud", "clouds", "cloudy", "overcast"}},
            {Weather::Fog, {"fog", "foggy", "mist", "misty", "haze", "hazy"}},
            {Weather::Rain,
                {"rain", "rainy", "storm", "stormy", "thunder", "drizzle", "downpour", "thunderstorm"}},
            {Weather::Snow, {"snowfall", "snowing", "blizzard", "snowstorm", "falling snow", "snowflake"}},
        });

    // Sets the claim for the landscape lookups that follow; it is changed to Scene before the
    // motifs are read.
    words.setClaim(WordMatcher::Claim::Land);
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

    words.setClaim(WordMatcher::Claim::Scene);
    // Some keywords, such as "cliff" and "oasis", are in both the landscape list and this one,
    // because they name a kind of land as well as something to draw on it. An edit to one list may
    // need the same edit in the other.
    traits.motifs = inOrder<Motif>(words,
        {
            {Motif::Castle, {"castle", "palace", "fortress", "kingdom", "citadel", "tower"}},
            {Motif::Lighthouse, {"lighthouse"}},
            {Motif::LoneTree, {"tree!", "lone tree", "oak!", "cherry blossom", "sakura", "willow"}},
            {Motif::Balloons, {"balloon"}},
            // One bird is a subject of its own; birds in the plural are a flock in the sky.
            {Motif::Birds, {"birds", "crane", "flock", "seagull", "swallow"}},
            {Motif::Aurora, {"aurora", "northern lights"}},
            {Motif::Moon, {"moon", "moons", "moonrise"}},
            {Motif::Planet, {"planet", "saturn", "jupiter", "planets"}},
            {Motif::Waterfall, {"waterfall", "cascade"}},
            {Motif::Pyramids, {"pyramid", "pyramids"}},
            {Motif::Waves, {"wave", "waves", "surf", "breakers", "stormy sea", "crashing"}},
            {Motif::Boats,
                {"boat", "ship", "sail", "sailing", "canoe", "harbor", "harbour", "fishing", "yacht"}},
            {Motif::Cliff, {"cliff", "headland", "bluff", "clifftop"}},
            {Motif::Pool, {"oasis", "pool", "hot spring", "waterhole", "watering hole"}},
            {Motif::Window, {"window!", "windowsill", "window sill", "window ledge"}},
            {Motif::Windmill, {"windmill"}},
        });
    // "a flock of sheep" counts sheep; only a flock of birds is the painter's flock.
    if (traits.motifs.contains(Motif::Birds) && !words.contains({"birds", "crane", "seagull", "swallow"})) {
        // Reached only when "flock" is the sole reason for the Birds motif. "a flock over the
        // hills" keeps it; "a flock of sheep" has "of" right after and loses it, leaving "flock"
        // to serve as the count of the sheep.
        const int flock = words.firstIndexOf({"flock"});
        if (flock >= 0 && words.word(flock + 1) == QLatin1String("of"))
            traits.motifs.removeAll(Motif::Birds);
    }
    // Where things stand and what holds them: those words are never things of their own, nor are
    // the words of making, materials and groups.
    traits.place = PlaceReader::claim(words, colourOf);

    // These flags are independent of each other and of the treatment. "neon" sets vivid besides
    // the Neon treatment, "pastel" sets muted besides Pastel, and a prompt can be both dark and
    // bright.
    traits.portrait = words.contains({"portrait", "close up", "closeup", "headshot", "selfie"});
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

    // Colour and number words describe a subject; they are never one. A colour word that a thing's
    // words lead up to and that ends its phrase names the thing, though: "a red rose in a vase", "a
    // peach"; "the sky is orange" stays a colour.
    for (int i = 0; i < words.wordCount(); ++i) {
        // At the first word this asks for index -1, which must give a word that matches nothing.
        const QString before = words.word(i - 1);
        const bool thing = endsPhrase(words.word(i + 1))
            && (before == QLatin1String("a") || before == QLatin1String("an")
                || before == QLatin1String("the") || colourOf(before) || countOf(before) >= 0);
        // In "a red rose in a vase", "red" is followed by "rose", so its phrase goes on and it is
        // a colour. "rose" follows a colour and comes before "in", so it is a thing and stays
        // unclaimed for findWords. In "the sky is orange" the word before is "is", so "orange" is
        // claimed as a colour.
        const bool colour = colourOf(words.word(i)) && !thing;
        if (colour || countOf(words.word(i)) >= 0)
            words.claim(i, 1, WordMatcher::Claim::Scene);
    }
    // Must come after the claims above, so that colour and number words are settled before
    // single-word names are looked for.
    found += catalogue.findWords(words);
    // Long names were found first, so the joined list is out of order. Sorting it puts the
    // subjects in the order of the prompt, and since each entry adds one subject below, an index
    // into found is also an index into subjects.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QHash<int, int> subjectAt; // word index -> subject
    for (const SubjectCatalogue::Found &f : std::as_const(found)) {
        Subject subject;
        subject.entry = f.entry;
        subject.name = catalogue.name(f.entry);
        const int counted = countBefore(words, f.first);
        // A stated number wins: "three foxes" gives 3. Without one, "foxes" gives 0, a plural of
        // no stated number, and "fox" gives 1. A count of 0 from a group word is treated as not
        // stated.
        subject.count = counted > 0 ? counted : (f.plural ? 0 : 1);
        // The list's size before the append is the index this subject is about to get. A name of
        // several words is entered at each of its positions, so a colour before or inside it can
        // be matched.
        for (int i = f.first; i <= f.last; ++i)
            subjectAt.insert(i, int(traits.subjects.size()));
        traits.subjects.append(subject);
    }
    if (!found.isEmpty()) {
        // The relation is read for the first subject only, starting after the last word of its
        // name. It needs the place filled in by PlaceReader::claim.
        PlaceReader::relate(words, found.first().last, traits.place);
        const int carpet = PlaceReader::carpetWord(words);
        // With no carpet phrase the index is -1 and the loop does not run. Otherwise the subject
        // whose words cover that index becomes the carpet: in "a field of tulips" it is 3, where
        // "tulips" stands.
        for (int k = 0; k < found.size() && carpet >= 0; ++k) {
            if (found[k].first <= carpet && carpet <= found[k].last)
                traits.place.carpet = k;
        }
    }
    // A bed stands in a room.
    for (const Subject &s : std::as_const(traits.subjects)) {
        // Applies only while the setting is still Outdoors, so a setting the prompt names is kept.
        if (s.name == QLatin1String("bed") && traits.place.setting == Place::Setting::Outdoors)
            traits.place.setting = Place::Setting::Room;
    }
    for (int i = 0; i < words.wordCount(); ++i) {
        const QString word = words.word(i);
        if (word.startsWith(QLatin1String("boat")) || word.startsWith(QLatin1String("ship"))
            || word.startsWith(QLatin1String("yacht")) || word.startsWith(QLatin1String("sailboat"))) {
            // "a boat" is one boat, near and clear; "boats" as many as the seed likes.
            const bool plural = word.endsWith(u's') && !word.endsWith(QLatin1String("ss"));
            // countBefore gives -1 when no number is said, so the inner maximum falls back to 0
            // for a plural and 1 for a single boat. The outer one keeps the largest of several
            // mentions: "a ship and two boats" gives 1, then 2.
            traits.boats = std::max(traits.boats, std::max(countBefore(words, i), plural ? 0 : 1));
        }
        // A windmill has no open number: the plural without a count gives 1 as well.
        if (word.startsWith(QLatin1String("windmill")))
            traits.windmills = std::max(traits.windmills, std::max(countBefore(words, i), 1));
        if (word.startsWith(QLatin1String("balloon"))) {
            const bool plural = word.endsWith(u's');
            // Follows the rule for boats: "three balloons" gives 3, "a balloon" 1, and "balloons"
            // adds nothing, which leaves the number open.
            traits.balloons = std::max(traits.balloons, std::max(countBefore(words, i), plural ? 0 : 1));
        }
    }

    // Colours in the order they are named, each with what it colours (the noun right after it).
    for (int i = 0; i < words.wordCount(); ++i) {
        const QString word = words.word(i);
        const QString next = words.word(i + 1);
        if (next == QLatin1String("hour"))
            continue; // "golden hour" is a time of day
        // Without this the "black" in a name such as "black cat" would also colour the picture.
        if (subjectAt.contains(i))
            continue; // part of a name: "black cat"
        // PlaceReader::claim has already read colours up to two words before a setting or support,
        // so the same reach is used here to leave them out.
        if (PlaceReader::isPlaceWord(next) || PlaceReader::isPlaceWord(words.word(i + 2)))
            continue; // the colour of what holds the thing: "a red sofa", "a yellow wall"
        // "a red fox": the colour is the fox's.
        const int subject = subjectAt.value(i + 1, subjectAt.value(i + 2, -1));
        // A subject one word ahead is preferred to one two words ahead. The colour goes to that
        // subject and not into the general list.
        if (const auto colour = colourOf(word); colour && subject >= 0) {
            // The first colour named is kept. In "a red orange fox", "red" reaches the fox two
            // words on and sets it; "orange" then finds a colour there and is dropped.
            if (!traits.subjects[subject].colour)
                traits.subjects[subject].colour = *colour;
            continue;
        }
        ColourTarget target = targetOf(next);
        // Allows for one word between the colour and its noun: in "red evening sky", "evening"
        // gives General and "sky" then gives Sky.
        if (target == ColourTarget::General)
            target = targetOf(words.word(i + 2));
        // The same colour may be listed again for another target, but not twice for the same one:
        // "gold" and "golden" share a value, so with the same target they leave one entry.
        auto add = [&](const QColor &colour) {
            for (const Colour &known : std::as_const(traits.colours)) {
                if (known.colour == colour && known.target == target)
                    return;
            }
            traits.colours.append({colour, target});
        };
        if (const auto colour = colourOf(word))
            add(*colour);
        // "rainbow" is not in the colour table, so colourOf gives nothing for it. The five bands
        // share the target found above: "rainbow sky" adds five Sky colours, and a rainbow with no
        // listed noun after it adds five General ones.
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
    // Runs after the loop, so colours the prompt states come earlier in the list than those a
    // flower implies. These are appended directly, without the duplicate check in add.
    for (const auto &[flower, rgb] : flowerColours) {
        if (words.contains({flower}))
            traits.colours.append({QColor::fromRgb(rgb), ColourTarget::Blossom});
    }

    return traits;
}
