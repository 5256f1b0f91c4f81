/*
 * Looks words up in fixed tables to decide what holds or surrounds the thing a prompt names.
 * PlaceReader::claim runs first: it walks the words once, fills in the setting, the support and
 * their colours, and marks the words it used on the matcher. PlaceReader::relate needs both that
 * Place and those marks to choose how the first subject stands to what follows it. The two
 * remaining lookups, isPlaceWord and carpetWord, change nothing. The tables match whole words, so
 * a new plural or spelling needs an entry of its own.
 */
#include "paint/PlaceReader.h"

#include "paint/DescribingWords.h"
#include "paint/WordMatcher.h"

#include <QHash>
#include <QSet>

namespace {

using Setting = Place::Setting;
using Support = Place::Support;
using Relation = Place::Relation;

// Built on the first call and handed out by reference, so the iterators claim takes from it stay
// valid. The setting and support tables share no word; claim tests this one first, so a word put
// in both would not be read as a support.
const QHash<QString, Setting> &settingWords()
{
    static const QHash<QString, Setting> map = [] {
        QHash<QString, Setting> m;
        for (const char *w : {"table", "tables", "desk", "tabletop", "nightstand", "workbench"})
            m.insert(QLatin1String(w), Setting::Table);
        for (const char *w : {"counter", "countertop", "worktop"})
            m.insert(QLatin1String(w), Setting::Counter);
        for (const char *w : {"shelf", "shelves", "bookshelf", "bookcase", "mantel", "mantelpiece", "dresser"})
            m.insert(QLatin1String(w), Setting::Shelf);
        for (const char *w : {"wall", "walls"})
            m.insert(QLatin1String(w), Setting::Wall);
        for (const char *w : {"room", "bedroom", "kitchen", "indoors", "indoor", "interior", "livingroom", "attic",
                 "hallway", "bathroom", "nursery", "lounge", "rug"})
            m.insert(QLatin1String(w), Setting::Room);
        m.insert(QStringLiteral("corner"), Setting::Corner);
        for (const char *w : {"stage", "spotlight", "spotlights", "concert", "theater", "theatre"})
            m.insert(QLatin1String(w), Setting::Stage);
        return m;
    }();
    return map;
}

// The value chosen for a word also decides what Place::container answers and which setting claim
// falls back to. "jar" is entered as Vase, for example, so a jar counts as a container and brings
// a table with it when no setting is named.
const QHash<QString, Support> &supportWords()
{
    static const QHash<QString, Support> map = [] {
        QHash<QString, Support> m;
        for (const char *w : {"pot", "pots", "planter", "flowerpot"})
            m.insert(QLatin1String(w), Support::Pot);
        for (const char *w : {"vase", "vases", "jar"})
            m.insert(QLatin1String(w), Support::Vase);
        for (const char *w : {"plate", "plates", "dish", "platter", "saucer", "tray"})
            m.insert(QLatin1String(w), Support::Plate);
        for (const char *w : {"bowl", "fishbowl", "aquarium", "tank"})
            m.insert(QLatin1String(w), Support::Bowl);
        for (const char *w : {"basket", "baskets", "crib"})
            m.insert(QLatin1String(w), Support::Basket);
        for (const char *w : {"bridge", "viaduct", "aqueduct"})
            m.insert(QLatin1String(w), Support::Bridge);
        for (const char *w : {"branch", "branches", "bough", "twig", "perch"})
            m.insert(QLatin1String(w), Support::Branch);
        for (const char *w : {"iceberg", "icebergs", "floe"})
            m.insert(QLatin1String(w), Support::Iceberg);
        for (const char *w : {"fence", "fences", "gate"})
            m.insert(QLatin1String(w), Support::Fence);
        for (const char *w : {"pier", "jetty", "dock", "boardwalk", "wharf"})
            m.insert(QLatin1String(w), Support::Pier);
        for (const char *w : {"sofa", "couch", "armchair", "settee"})
            m.insert(QLatin1String(w), Support::Sofa);
        for (const char *w : {"fireplace", "hearth"})
            m.insert(QLatin1String(w), Support::Fireplace);
        return m;
    }();
    return map;
}

// The relation a word (or the words from it) says, and how many words it takes; None when none.
std::pair<Relation, int> relationAt(const WordMatcher &words, int i)
{
    // The lookahead asks for up to two positions past the last word, so word() has to accept an
    // index outside the prompt.
    const QString w = words.word(i);
    const QString next = words.word(i + 1);
    const QString after = words.word(i + 2);
    // Phrases are tried before single words; otherwise "in front of" would come back as In with a
    // length of 1. The length tells relate where to start looking for the noun: for "on top of a
    // table" it skips three words and starts at "a".
    if ((w == QLatin1String("in") && next == QLatin1String("front") && after == QLatin1String("of")))
        return {Relation::InFront, 3};
    if (w == QLatin1String("on") && next == QLatin1String("top") && after == QLatin1String("of"))
        return {Relation::On, 3};
    if (w == QLatin1String("next") && next == QLatin1String("to"))
        return {Relation::Beside, 2};
    static const QHash<QString, Relation> single = [] {
        QHash<QString, Relation> m;
        for (const char *r : {"on", "onto", "atop", "upon"})
            m.insert(QLatin1String(r), Relation::On);
        for (const char *r : {"in", "inside", "into", "within"})
            m.insert(QLatin1String(r), Relation::In);
        for (const char *r : {"under", "beneath", "below", "underneath"})
            m.insert(QLatin1String(r), Relation::Under);
        for (const char *r : {"over", "above"})
            m.insert(QLatin1String(r), Relation::Over);
        for (const char *r : {"beside", "by", "near", "alongside"})
            m.insert(QLatin1String(r), Relation::Beside);
        m.insert(QStringLiteral("against"), Relation::Against);
        for (const char *r : {"crossing", "across"})
            m.insert(QLatin1String(r), Relation::Crossing);
        m.insert(QStringLiteral("before"), Relation::InFront);
        m.insert(QStringLiteral("behind"), Relation::Behind);
        return m;
    }();
    const auto it = single.constFind(w);
    return it == single.constEnd() ? std::pair {Relation::None, 0} : std::pair {*it, 1};
}

// The colour said just before a noun: "a red sofa", "a wooden table", "a glass bowl".
void colourBefore(const WordMatcher &words, int at, const PlaceReader::ColourOf &colourOf,
    std::optional<QColor> &colour, bool *glass)
{
    // Goes back over at most two words, the nearest first, and keeps a colour that is already set.
    // In "red old sofa" it passes "old" and takes "red"; in "red big old sofa" the colour is out
    // of reach. A word that is no colour, material or listed filler ends the search.
    for (int i = at - 1; i >= 0 && i >= at - 2; --i) {
        const QString w = words.word(i);
        if (const auto c = colourOf(w)) {
            colour = colour ? colour : c;
            words.claim(i, 1, WordMatcher::Claim::Scene);
        } else if (DescribingWords::isMaterial(w)) {
            // A material that has no colour of its own is taken as see-through, but only if the
            // caller passes a flag. Settings pass null, so such a material leaves them unchanged.
            if (const auto m = DescribingWords::materialColour(w))
                colour = colour ? colour : m;
            else if (glass)
                *glass = true;
        } else if (w != QLatin1String("small") && w != QLatin1String("old") && w != QLatin1String("big")
            && w != QLatin1String("little") && w != QLatin1String("kitchen") && w != QLatin1String("living")) {
            break;
        }
    }
}

} // namespace

Place PlaceReader::claim(const WordMatcher &words, const ColourOf &colourOf)
{
    Place place;
    // The most particular setting wins: a stage over a room, a table over a kitchen.
    static const Setting rank[] = {Setting::Outdoors, Setting::Room, Setting::Wall, Setting::Corner,
        Setting::Table, Setting::Counter, Setting::Shelf, Setting::Stage};
    // The position in rank is the priority. A new Setting has to be added there too: one that is
    // missing gets the position past the end and would beat all the others.
    auto rankOf = [](Setting s) { return int(std::find(std::begin(rank), std::end(rank), s) - std::begin(rank)); };
    for (int i = 0; i < words.wordCount(); ++i) {
        // Words already claimed for a subject are passed over, so a name that contains a place
        // word sets no setting or support.
        if (words.claimOf(i) == WordMatcher::Claim::Subject)
            continue;
        const QString w = words.word(i);
        // For "corner" to count, "room" must stand two or three words on, as in "corner of a
        // room", where it is the third. When it does not, the word stays unclaimed and can still
        // be read as something else.
        if (const auto it = settingWords().constFind(w); it != settingWords().constEnd()) {
            // "the corner of a street" is no room.
            if (*it == Setting::Corner && words.word(i + 2) != QLatin1String("room")
                && words.word(i + 3) != QLatin1String("room"))
                continue;
            words.claim(i, 1, WordMatcher::Claim::Scene);
            // In "a cup on a table in a kitchen" Table has rank 4 and Room has rank 1, so
            // "kitchen" is claimed but the setting stays Table.
            if (rankOf(*it) > rankOf(place.setting))
                place.setting = *it;
            // Rooms, corners and stages take no colour, and a colour word before them is not
            // claimed here.
            if (*it == Setting::Wall || *it == Setting::Table || *it == Setting::Counter || *it == Setting::Shelf)
                colourBefore(words, i, colourOf, place.settingColour, nullptr);
            continue;
        }
        if (const auto it = supportWords().constFind(w); it != supportWords().constEnd()) {
            words.claim(i, 1, WordMatcher::Claim::Scene);
            // The first support named wins. Later ones are still claimed above, so "a rose in a
            // vase by a fence" gives Vase and the fence does not become a subject.
            if (place.support == Support::None) {
                place.support = *it;
                colourBefore(words, i, colourOf, place.supportColour, &place.glassSupport);
            }
            continue;
        }
        // A group word is claimed only when "of" follows; without it the word stays free to be
        // read as a thing.
        if (DescribingWords::isMaking(w) || DescribingWords::isMaterial(w)
            || (DescribingWords::groupCount(w) >= 0 && words.word(i + 1) == QLatin1String("of")))
            words.claim(i, 1, WordMatcher::Claim::Scene);
    }
    // A plate, a bowl or a vase stands on a table.
    if (place.setting == Setting::Outdoors
        && (place.support == Support::Plate || place.support == Support::Bowl || place.support == Support::Vase))
        place.setting = Setting::Table;
    // A sofa or a fireplace stands in a room.
    if (place.setting == Setting::Outdoors
        && (place.support == Support::Sofa || place.support == Support::Fireplace))
        place.setting = Setting::Room;
    // The fallbacks above come after the loop because they apply only when the prompt names no
    // setting: "a bowl in a kitchen" stays a Room. A pot, a basket or a bridge alone leaves the
    // setting Outdoors.
    return place;
}

// Takes the first relation after the subject that passes the tests below and writes only
// place.relation; when none passes, that field keeps its value. Subjects must be claimed by now,
// because a claimed word is one of the ways an object is recognised.
void PlaceReader::relate(const WordMatcher &words, int subjectLast, Place &place)
{
    for (int i = subjectLast + 1; i < words.wordCount(); ++i) {
        const auto [relation, length] = relationAt(words, i);
        if (relation == Relation::None)
            continue;
        // What it relates to: the next noun the prompt names.
        QString object;
        // Looks at no more than four words after the relation. A describing word claimed for the
        // scene does not end the search; it is only remembered in case no noun follows it.
        for (int k = i + length; k < words.wordCount() && k < i + length + 4; ++k) {
            const QString w = words.word(k);
            if (settingWords().contains(w) || supportWords().contains(w) || words.claimOf(k) != WordMatcher::Claim::None) {
                object = w;
                if (words.claimOf(k) == WordMatcher::Claim::Scene && !settingWords().contains(w)
                    && !supportWords().contains(w) && (DescribingWords::describes(w)))
                    continue;
                break;
            }
        }
        // An object that is empty or no support gives None here, and the relation is then still
        // accepted unless it is Crossing, which needs a bridge. In "a cactus in a pot on a table",
        // "in" leads to the pot that is already place.support, so it is passed over and "on" gives
        // the relation.
        const auto support = supportWords().value(object, Support::None);
        // The container's own word says no more than that the thing is in it.
        if (support != Support::None && support == place.support && place.container())
            continue;
        if (relation == Relation::Crossing && support != Support::Bridge)
            continue; // "running across the prairie"
        place.relation = relation;
        return;
    }
}

// PromptTraits asks this about the words after a colour, to keep the colour of a setting or
// support out of the picture's general colours.
bool PlaceReader::isPlaceWord(const QString &word)
{
    return settingWords().contains(word) || supportWords().contains(word);
}

int PlaceReader::carpetWord(const WordMatcher &words)
{
    // The bound makes sure the index given back is a real word: in "a field of tulips" the match
    // at 1 gives 3, while a prompt that ends in "field of" gives -1. The first such phrase
    // decides, and the caller has to check whether a subject stands at that index.
    for (int i = 0; i + 2 < words.wordCount(); ++i) {
        const QString w = words.word(i);
        if ((w == QLatin1String("field") || w == QLatin1String("fields") || w == QLatin1String("meadow")
                || w == QLatin1String("carpet") || w == QLatin1String("sea") || w == QLatin1String("bed"))
            && words.word(i + 1) == QLatin1String("of"))
            return i + 2;
    }
    return -1;
}
