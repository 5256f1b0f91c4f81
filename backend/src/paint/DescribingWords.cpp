/*
 * Looks single words up in three fixed tables: words of making, materials with their colours, and
 * group words with their counts. The tables are built on first use and only read afterwards.
 * Matching is exact and the entries are lower case, so a caller has to pass one lower-case word,
 * and a plural matches only where it is listed itself.
 */
#include "paint/DescribingWords.h"

#include <QHash>
#include <QSet>

bool DescribingWords::isMaking(const QString &word)
{
    // The lambda runs once, on the first call; C++ guards the initialisation of a local static, so
    // simultaneous first calls still build one set.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"brush", "brushes", "brushstroke", "brushstrokes", "stroke", "strokes", "impasto",
                 "canvas", "texture", "textured", "palette", "knife", "medium", "technique", "media", "mixed",
                 "linocut", "etching", "engraving", "print", "lithograph", "crayon", "crayons", "chalk",
                 "pastels", "marker", "markers", "ink", "pen", "pencil", "charcoal", "graphite", "gouache",
                 "acrylic", "acrylics", "oil", "oils", "tempera", "fresco", "sketchbook", "artstation",
                 "render", "rendered", "octane", "unreal", "engine", "shot", "lens", "bokeh", "sprite",
                 "voxel", "handmade", "handcrafted", "made", "carved", "woven", "knitted", "embroidered",
                 "origami", "papercraft", "papercut", "sculpted", "miniature", "diorama", "figurine", "toy",
                 "toys", "plush", "felt", "model"})
            set.insert(QLatin1String(w));
        return set;
    }();
    return words.contains(word);
}

namespace {

// Both isMaterial() and materialColour() read this one map, so they cannot disagree about which
// words are materials.
const QHash<QString, QRgb> &materials()
{
    static const QHash<QString, QRgb> map = [] {
        QHash<QString, QRgb> m;
        for (const char *w : {"wooden", "wood", "timber", "oak", "walnut", "pine", "teak"})
            m.insert(QLatin1String(w), 0x9a6a40);
        for (const char *w : {"paper", "papier"})
            m.insert(QLatin1String(w), 0xf1ede2);
        m.insert(QStringLiteral("cardboard"), 0xb88a55);
        for (const char *w : {"stone", "granite", "concrete", "cobblestone"})
            m.insert(QLatin1String(w), 0x9a958c);
        m.insert(QStringLiteral("marble"), 0xe9e6e1);
        for (const char *w : {"terracotta", "clay"})
            m.insert(QLatin1String(w), 0xc4663e);
        for (const char *w : {"ceramic", "porcelain", "china"})
            m.insert(QLatin1String(w), 0xf0eee8);
        for (const char *w : {"brick", "bricks"})
            m.insert(QLatin1String(w), 0xa4503a);
        for (const char *w : {"metal", "steel", "iron", "metallic", "tin", "chrome", "aluminium", "aluminum"})
            m.insert(QLatin1String(w), 0x9aa3ad);
        m.insert(QStringLiteral("brass"), 0xc9a24a);
        m.insert(QStringLiteral("wicker"), 0xc29a5c);
        m.insert(QStringLiteral("straw"), 0xd8bb6a);
        m.insert(QStringLiteral("wool"), 0xeee6d8);
        m.insert(QStringLiteral("velvet"), 0x7a2238);
        m.insert(QStringLiteral("leather"), 0x6b3f24);
        m.insert(QStringLiteral("plastic"), 0xe0e0e0);
        // Zero marks a material without a colour of its own. The word still counts as a material,
        // but materialColour() returns none. A truly black material would need a non-zero value,
        // such as 0xff000000.
        m.insert(QStringLiteral("crystal"), 0);
        m.insert(QStringLiteral("glass"), 0);
        return m;
    }();
    return map;
}

} // namespace

bool DescribingWords::isMaterial(const QString &word)
{
    return materials().contains(word);
}

std::optional<QColor> DescribingWords::materialColour(const QString &word)
{
    const auto it = materials().constFind(word);
    // An unknown word and a see-through material both end here; a caller that must tell them apart
    // has to ask isMaterial().
    if (it == materials().constEnd() || *it == 0)
        return std::nullopt;
    // fromRgb() ignores the alpha byte, so the six-digit table values come out opaque.
    return QColor::fromRgb(*it);
}

int DescribingWords::groupCount(const QString &word)
{
    static const QHash<QString, int> words = [] {
        QHash<QString, int> map;
        for (const char *w : {"pair", "couple", "duo"})
            map.insert(QLatin1String(w), 2);
        for (const char *w : {"trio"})
            map.insert(QLatin1String(w), 3);
        for (const char *w : {"family", "group", "bunch", "litter", "brood", "team", "gang", "band"})
            map.insert(QLatin1String(w), 4);
        for (const char *w : {"herd", "flock", "pack", "pride", "crowd", "school", "swarm", "colony", "troop",
                 "gaggle", "pod", "parade", "army", "fleet", "bouquet", "row", "rows", "lots", "plenty"})
            map.insert(QLatin1String(w), 5);
        return map;
    }();
    // The default has to stay negative, because describes() takes any count of 0 or more as a
    // match.
    return words.value(word, -1);
}
