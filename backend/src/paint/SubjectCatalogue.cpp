/*
 * Loads a catalogue of named pictures with keywords from a binary file and finds which of them a
 * prompt asks for. Loading fills two indexes, one by whole name and one by single keyword, and
 * both searches look words up there. The searches share state through the claims on the
 * WordMatcher: each skips words already taken and claims those it uses. The search for names of
 * several words therefore has to run before the one for single words, or parts of a long name
 * would be taken as subjects of their own.
 */
#include "paint/SubjectCatalogue.h"

#include "paint/DescribingWords.h"
#include "paint/SubjectKinds.h"

#include <QDataStream>
#include <QFile>
#include <QSet>
#include <algorithm>

namespace {

// A file whose first value differs from this is refused and gives an empty catalogue.
constexpr quint32 kMagic = 0x53554254;
// A keyword shared by more subjects than this says what kind of thing they are ("animal",
// "food"), not which one.
constexpr int kMostSharedKeyword = 12;

// Catalogue names, keywords and lookups meet in this form. Apostrophes vanish while other signs
// become spaces, so "Jack-o'-Lantern" turns into "jack o lantern", the spelling the synonym table
// uses.
QString normalised(QString text)
{
    text = text.toLower();
    text.remove(u'’');
    text.remove(u'\'');
    for (QChar &c : text) {
        if (!c.isLetterOrNumber())
            c = u' ';
    }
    return text.simplified();
}

// The word itself, then what it may be the plural of.
QStringList forms(const QString &word)
{
    static const QHash<QString, QString> irregular = {
        {QStringLiteral("mice"), QStringLiteral("mouse")},
        {QStringLiteral("geese"), QStringLiteral("goose")},
        {QStringLiteral("people"), QStringLiteral("person")},
        {QStringLiteral("men"), QStringLiteral("man")},
        {QStringLiteral("women"), QStringLiteral("woman")},
        {QStringLiteral("children"), QStringLiteral("child")},
        {QStringLiteral("teeth"), QStringLiteral("tooth")},
        {QStringLiteral("cacti"), QStringLiteral("cactus")},
        {QStringLiteral("octopi"), QStringLiteral("octopus")},
    };
    // The word itself must stay first, because callers take any later position to mean a plural.
    // The endings are guesses: "wolves" gives "wolf", "wolfe", "wolv" and "wolve". A wrong one
    // does nothing unless a name or keyword happens to equal it, so the rules need not exclude
    // each other.
    QStringList out {word};
    if (const auto it = irregular.constFind(word); it != irregular.constEnd()) {
        out.append(*it);
        return out;
    }
    if (word.size() > 4 && word.endsWith(QLatin1String("ies")))
        out.append(word.chopped(3) + u'y');
    if (word.size() > 4 && word.endsWith(QLatin1String("ves"))) {
        out.append(word.chopped(3) + u'f');
        out.append(word.chopped(3) + QStringLiteral("fe"));
    }
    if (word.size() > 3 && word.endsWith(QLatin1String("es")))
        out.append(word.chopped(2));
    if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(QLatin1String("ss")))
        out.append(word.chopped(1));
    return out;
}

// Everyday words for things the annotations name otherwise.
QString synonym(const QString &word)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("kitten"), QStringLiteral("cat")},
        {QStringLiteral("kitty"), QStringLiteral("cat")},
        {QStringLiteral("puppy"), QStringLiteral("dog")},
        {QStringLiteral("doggy"), QStringLiteral("dog")},
        {QStringLiteral("pony"), QStringLiteral("horse")},
        {QStringLiteral("stallion"), QStringLiteral("horse")},
        {QStringLiteral("bunny"), QStringLiteral("rabbit")},
        {QStringLiteral("hare"), QStringLiteral("rabbit")},
        {QStringLiteral("bike"), QStringLiteral("bicycle")},
        {QStringLiteral("plane"), QStringLiteral("airplane")},
        {QStringLiteral("aeroplane"), QStringLiteral("airplane")},
        {QStringLiteral("jet"), QStringLiteral("airplane")},
        {QStringLiteral("car"), QStringLiteral("automobile")},
        {QStringLiteral("spaceship"), QStringLiteral("rocket")},
        {QStringLiteral("ufo"), QStringLiteral("flying saucer")},
        {QStringLiteral("noodles"), QStringLiteral("ramen")},
        {QStringLiteral("noodle"), QStringLiteral("ramen")},
        {QStringLiteral("puss"), QStringLiteral("cat")},
        {QStringLiteral("cottage"), QStringLiteral("house")},
        {QStringLiteral("cabin"), QStringLiteral("house")},
        {QStringLiteral("hut"), QStringLiteral("hut")},
        {QStringLiteral("pup"), QStringLiteral("dog")},
        {QStringLiteral("teddy"), QStringLiteral("teddy bear")},
        {QStringLiteral("locomotive"), QStringLiteral("locomotive")},
        {QStringLiteral("robots"), QStringLiteral("robot")},
        {QStringLiteral("samurai"), QStringLiteral("ninja")},
        {QStringLiteral("knight"), QStringLiteral("guard")},
        {QStringLiteral("wizard"), QStringLiteral("mage")},
        {QStringLiteral("witch"), QStringLiteral("mage")},
        {QStringLiteral("sushi"), QStringLiteral("sushi")},
        {QStringLiteral("bonfire"), QStringLiteral("fire")},
        {QStringLiteral("campfire"), QStringLiteral("fire")},
        {QStringLiteral("pumpkin"), QStringLiteral("jack o lantern")},
        {QStringLiteral("sheep"), QStringLiteral("ewe")},
        {QStringLiteral("lamb"), QStringLiteral("ewe")},
        {QStringLiteral("bull"), QStringLiteral("ox")},
    };
    // The table wins over SubjectKinds. A word mapped to itself, such as "hut", therefore keeps
    // its meaning and is not passed on to kindOf. The values are looked up among the normalised
    // names, so they must be lower case with single spaces.
    const QString same = words.value(word);
    return same.isEmpty() ? SubjectKinds::kindOf(word) : same;
}

// Everyday names of several words: the one thing, not each of its words ("fire truck" is no fire).
QString longSynonym(const QString &name)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("fire truck"), QStringLiteral("fire engine")},
        {QStringLiteral("race car"), QStringLiteral("racing car")},
        {QStringLiteral("sports car"), QStringLiteral("automobile")},
        {QStringLiteral("log cabin"), QStringLiteral("house")},
        {QStringLiteral("space shuttle"), QStringLiteral("rocket")},
    };
    // The table comes first, then the kind, then the name unchanged, so a catalogue name without a
    // synonym still finds itself.
    const QString kind = SubjectKinds::kindOfName(name);
    return names.value(name, kind.isEmpty() ? name : kind);
}

// Words that describe or do rather than name a thing: they never choose a subject by keyword
// alone, though they may be part of a name ("hot pepper").
bool describes(const QString &word);

// The ground and the weather a thing stands in: the scene paints them, they are never a subject of
// their own, not even where the catalogue has a picture by that name ("a penguin on the ice").
bool scenery(const QString &word)
{
    // findWords drops these words entirely, by name as well as by keyword. findLongNames does not
    // ask, so they can still be part of a longer name. The qualified call below goes to the
    // DescribingWords list, not to the describes function that follows.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"ice", "rock", "rocks", "stone", "stones", "water", "snow", "sand", "grass",
                 "window", "windowsill", "table", "wall", "floor", "ground", "leaves", "leaf", "wave",
                 "waves", "mountain", "mountains", "sun", "moon", "star", "stars", "cloud", "clouds"})
            set.insert(QLatin1String(w));
        return set;
    }();
    // How a thing is made, of what, or how many: never a thing of its own.
    return words.contains(word) || DescribingWords::describes(word);
}

bool describes(const QString &word)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"hot", "cold", "big", "small", "little", "tiny", "giant", "huge", "old", "new",
                 "young", "happy", "sad", "cute", "beautiful", "lovely", "pretty", "tall", "long", "short",
                 "wild", "sleeping", "sleep", "running", "flying", "fly", "swimming", "sitting", "standing",
                 "walking", "dancing", "playing", "play", "fun", "funny", "sweet", "dark", "light", "bright",
                 "soft", "hard", "high", "low", "open", "closed", "full", "empty", "top", "bottom", "front",
                 "back", "side", "left", "right", "up", "down", "over", "under", "near", "far", "detailed",
                 "highly", "art", "style", "portrait", "picture", "image", "photo", "view", "scene", "shot",
                 "close", "closeup", "realistic", "ultra", "quality", "render", "illustration", "design",
                 "lens", "focus", "background", "foreground", "color", "colour", "colors", "colours", "glow",
                 "glowing", "magic", "love", "day", "time", "work", "home", "world", "life", "nature", "air",
                 "sky", "sea", "water", "land", "ground", "fire", "ice", "wind", "sound", "music", "game",
                 "party", "holiday", "travel", "place", "city", "town", "country", "house", "building",
                 "king", "queen", "one", "two", "three", "first", "last", "the", "and", "with", "for", "of",
                 "in", "on", "at", "a", "an", "by", "from", "to", "its", "their", "his", "her", "warm",
                 "cool", "heavy", "strong", "fast", "slow", "quiet", "loud", "rest", "resting", "relaxing",
                 "peaceful", "calm", "lonely", "alone", "lost", "hidden", "ancient", "modern", "vintage",
                 "retro", "futuristic", "medieval", "cozy", "cosy", "lush", "rich", "poor", "clean", "dirty",
                 "morning", "evening", "summer", "spring", "winter", "autumn", "fall", "year", "years",
                 "masterpiece", "trending", "award", "winning", "epic", "dramatic", "volumetric", "lighting",
                 "wallpaper", "poster", "cover", "frame", "framed", "edge", "corner", "middle", "centre",
                 "center", "bowl", "cup", "plate", "glass", "bottle", "box", "bag", "pot", "jar", "basket",
                 "table", "window", "windowsill", "sill", "wall", "floor", "room", "interior", "inside",
                 "outside", "outdoor", "indoor", "door", "street", "road", "path", "bridge", "tower", "way",
                 "painting", "paintings", "paint", "painted", "drawing", "drawn", "crossing", "pirate",
                 "savanna", "savannah", "village", "bamboo", "eating", "launching", "launch", "flying",
                 "crossing", "sailing", "reading", "watching", "looking", "wearing", "holding", "under",
                 "into", "onto", "above", "below", "behind", "through", "across", "around", "among"})
            set.insert(QLatin1String(w));
        return set;
    }();
    // Words of one or two letters count as describing too. "ox" can thus be found by its name but
    // never through a keyword.
    return words.contains(word) || word.size() < 3;
}

} // namespace

const SubjectCatalogue &SubjectCatalogue::instance()
{
    // Read once, on the first call, and shared from then on. If the resource cannot be read, the
    // catalogue is empty and the searches find nothing.
    static const SubjectCatalogue catalogue = fromFile(QStringLiteral(":/brisma-backend/subjects.dat"));
    return catalogue;
}

SubjectCatalogue SubjectCatalogue::fromFile(const QString &path)
{
    SubjectCatalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return catalogue;
    QDataStream in(&file);
    // Fixes how strings and lists are encoded, whatever Qt the program is built with; the file has
    // to be written with the same setting.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (magic != kMagic || version != 1)
        return catalogue;
    // The count comes from the file, so the cap keeps a wrong one from reserving a huge block of
    // memory. It limits only the reservation: the list can still grow past 10000.
    catalogue.m_entries.reserve(qsizetype(std::min<quint32>(count, 10000)));
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Entry e;
        in >> e.name >> e.keywords >> e.png;
        // An entry cut off by the end of the file is dropped, while the complete ones before it
        // are kept.
        if (in.status() == QDataStream::Ok)
            catalogue.m_entries.append(e);
    }
    catalogue.index();
    return catalogue;
}

void SubjectCatalogue::index()
{
    QHash<QString, QList<int>> keywords;
    for (int i = 0; i < m_entries.size(); ++i) {
        // Entries that share a name are listed in file order, and the searches take the first of
        // them.
        m_names[normalised(m_entries[i].name)].append(i);
        for (const QString &k : std::as_const(m_entries[i].keywords)) {
            const QString word = normalised(k);
            // Keywords of several words are left out, since findWords looks up one word at a time.
            if (!word.contains(u' '))
                keywords[word].append(i);
        }
    }
    // The limit can be applied only after all entries are counted: a keyword listed 12 times
    // stays, one listed 13 times goes.
    for (auto it = keywords.cbegin(); it != keywords.cend(); ++it) {
        if (it.value().size() <= kMostSharedKeyword)
            m_keywords.insert(it.key(), it.value());
    }
}

QImage SubjectCatalogue::picture(int entry) const
{
    // An index out of range gives a null image, as does data that cannot be decoded. The PNG is
    // decoded anew on each call.
    if (entry < 0 || entry >= m_entries.size())
        return {};
    QImage image = QImage::fromData(m_entries[entry].png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QList<SubjectCatalogue::Found> SubjectCatalogue::findLongNames(const WordMatcher &words) const
{
    QList<Found> found;
    for (int i = 0; i < words.wordCount(); ++i) {
        // Longest first, so a four-word name wins over a two-word name inside it. Only the last
        // word is tried in its singular forms: "fire trucks" is looked up as it stands, then as
        // "fire truck", which longSynonym turns into "fire engine", and the hit is marked plural.
        for (int n = 4; n >= 2; --n) {
            if (i + n > words.wordCount())
                continue;
            bool free = true;
            QString head;
            for (int k = 0; k < n; ++k) {
                free = free && words.claimOf(i + k) == WordMatcher::Claim::None;
                if (k < n - 1)
                    head += words.word(i + k) + u' ';
            }
            if (!free)
                continue;
            const QStringList lastForms = forms(words.word(i + n - 1));
            int hit = -1;
            bool plural = false;
            for (int f = 0; f < lastForms.size() && hit < 0; ++f) {
                const auto it = m_names.constFind(longSynonym(head + lastForms[f]));
                if (it != m_names.constEnd()) {
                    hit = it->first();
                    plural = f > 0;
                }
            }
            if (hit < 0)
                continue;
            words.claim(i, n, WordMatcher::Claim::Subject);
            found.append({hit, i, i + n - 1, plural});
            // Together with the loop's own step this moves on to the word after the name.
            i += n - 1;
            break;
        }
    }
    return found;
}

QList<SubjectCatalogue::Found> SubjectCatalogue::findWords(const WordMatcher &words) const
{
    QList<Candidate> candidates;
    for (int i = 0; i < words.wordCount(); ++i) {
        const WordMatcher::Claim claim = words.claimOf(i);
        // A word claimed as land may still be a subject if the catalogue has it by name; the check
        // further down bars it from the keyword search.
        if ((claim != WordMatcher::Claim::None && claim != WordMatcher::Claim::Land)
            || scenery(words.word(i)))
            continue;
        // Each form with whether it makes the word a plural.
        QList<std::pair<QString, bool>> wordForms;
        const QStringList own = forms(words.word(i));
        for (int f = 0; f < own.size(); ++f)
            wordForms.append({own[f], f > 0});
        // Synonyms go after all the word's own forms, so an entry called "hare" would win over
        // "rabbit". For "kittens" the list holds "kittens" and "kitten" before "cat", which keeps
        // the plural mark.
        for (int f = 0; f < own.size(); ++f) {
            const QString other = synonym(own[f]);
            if (!other.isEmpty())
                wordForms.append({other, f > 0});
        }
        bool named = false;
        for (const auto &[form, plural] : wordForms) {
            const auto it = m_names.constFind(form);
            if (it == m_names.constEnd())
                continue;
            candidates.append({{it->first(), i, i, plural}, true});
            named = true;
            break;
        }
        if (named || claim != WordMatcher::Claim::None || describes(words.word(i)))
            continue;
        for (const auto &[form, plural] : wordForms) {
            const auto it = m_keywords.constFind(form);
            if (it == m_keywords.constEnd())
                continue;
            // A name gives one candidate, a keyword one for each entry that carries it; bestOf
            // chooses among them by the rest of the prompt.
            for (int entry : *it)
                candidates.append({{entry, i, i, plural}, false});
            break;
        }
    }
    return bestOf(words, candidates);
}

// Rates a candidate by how it was found and by how many other free words of the prompt fit its
// name or keywords. A name counts 10, a keyword 1, and each fitting word adds 1. The sum is
// multiplied by 100 and the name's length, at most 99, is taken off, so length only settles equal
// sums. "cat" found by name with one fitting word gives 1100 - 3 = 1097. When uses is given, it
// receives the positions of the fitting words.
int SubjectCatalogue::score(const WordMatcher &words, const Candidate &c, QList<int> *uses) const
{
    const Entry &e = m_entries[c.found.entry];
    int s = c.byName ? 10 : 1;
    QSet<QString> own;
    for (const QString &k : e.keywords)
        own.insert(normalised(k));
    for (const QString &w : normalised(e.name).split(u' '))
        own.insert(w);
    for (int j = 0; j < words.wordCount(); ++j) {
        if (j == c.found.first || words.claimOf(j) != WordMatcher::Claim::None || words.word(j).size() < 3)
            continue;
        for (const QString &f : forms(words.word(j))) {
            if (own.contains(f)) {
                ++s;
                if (uses)
                    uses->append(j);
                // One prompt word adds at most one point, however many of its forms fit.
                break;
            }
        }
    }
    // Fewer letters in its name: the plain thing rather than a variety of it.
    return s * 100 - std::min(99, int(e.name.size()));
}

QList<SubjectCatalogue::Found> SubjectCatalogue::bestOf(
    const WordMatcher &words, QList<Candidate> candidates) const
{
    QList<Found> chosen;
    // Takes the best candidate, claims its words and scores the rest again, because a claimed word
    // no longer supports the others. Equal scores go to the entry earlier in the catalogue, which
    // keeps the result repeatable.
    while (!candidates.isEmpty()) {
        int best = 0;
        int bestScore = score(words, candidates[0], nullptr);
        for (int k = 1; k < candidates.size(); ++k) {
            const int s = score(words, candidates[k], nullptr);
            if (s > bestScore
                || (s == bestScore && candidates[k].found.entry < candidates[best].found.entry)) {
                best = k;
                bestScore = s;
            }
        }
        Found pick = candidates[best].found;
        QList<int> uses;
        // Scored again only to collect the supporting words, and before any claim is made, since
        // claimed words are skipped.
        score(words, candidates[best], &uses);
        words.claim(pick.first, 1, WordMatcher::Claim::Subject);
        for (int j : uses) {
            words.claim(j, 1, WordMatcher::Claim::Subject);
            // The span stretches to cover the supporting words on both sides. Words in between
            // that gave no support stay unclaimed.
            pick.first = std::min(pick.first, j);
            pick.last = std::max(pick.last, j);
        }
        chosen.append(pick);
        // Drops the pick, its rivals for the same word and candidates from its supporting words.
        // The loop ends only because claim() marks the pick's own word as Subject, even one that
        // was Land before.
        candidates.removeIf(
            [&](const Candidate &c) { return words.claimOf(c.found.first) == WordMatcher::Claim::Subject; });
    }
    // Picks were made by score; callers get them in the order of the prompt.
    std::sort(chosen.begin(), chosen.end(), [](const Found &a, const Found &b) { return a.first < b.first; });
    return chosen;
}
