/*
 * Gives a typical real height in metres for a thing's name, so that things in one picture can be
 * scaled against each other. The table is fixed in the code and filled on the first call; after
 * that each call is one hash lookup.
 */
#include "paint/RealSize.h"

#include <QHash>

double RealSize::metres(const QString &name)
{
    // The lambda runs once. C++ makes the initialisation of a local static thread-safe and the
    // table is const from then on, so several threads can read it without a lock.
    static const QHash<QString, double> sizes = [] {
        QHash<QString, double> m;
        const std::pair<const char *, double> known[] = {{"whale", 12}, {"spouting whale", 12}, {"shark", 4},
            {"dolphin", 2.5}, {"seal", 1.5}, {"sailboat", 9}, {"ship", 25}, {"ferry", 15}, {"canoe", 1.2},
            {"speedboat", 3}, {"motor boat", 4}, {"hot-air balloon", 20}, {"elephant", 3.2}, {"giraffe", 5},
            {"horse", 1.7}, {"cow", 1.5}, {"ox", 1.6}, {"water buffalo", 1.6}, {"bison", 1.8}, {"camel", 2.1},
            {"two-hump camel", 2.1}, {"deer", 1.3}, {"bear", 1.4}, {"polar bear", 1.5}, {"tiger", 1.0},
            {"lion", 1.1}, {"leopard", 0.8}, {"zebra", 1.4}, {"gorilla", 1.6}, {"kangaroo", 1.5}, {"dog", 0.6},
            {"poodle", 0.5}, {"service dog", 0.6}, {"guide dog", 0.6}, {"wolf", 0.8}, {"fox", 0.4}, {"cat", 0.3},
            {"black cat", 0.3}, {"rabbit", 0.3}, {"mouse", 0.08}, {"hamster", 0.08}, {"duck", 0.35}, {"swan", 0.8},
            {"penguin", 0.7}, {"owl", 0.4}, {"parrot", 0.4}, {"eagle", 0.8}, {"bird", 0.15}, {"chicken", 0.4},
            {"rooster", 0.5}, {"baby chick", 0.08}, {"ewe", 0.9}, {"ram", 0.9}, {"pig", 0.9}, {"goat", 0.8},
            {"bee", 0.02}, {"honeybee", 0.02}, {"butterfly", 0.06}, {"lady beetle", 0.01}, {"snail", 0.03},
            {"fish", 0.2}, {"tropical fish", 0.15}, {"tulip", 0.4}, {"rose", 0.5}, {"sunflower", 1.6},
            {"blossom", 0.3}, {"hibiscus", 0.3}, {"cactus", 1.0}, {"potted plant", 0.6}, {"deciduous tree", 10},
            {"evergreen tree", 12}, {"palm tree", 10}, {"house", 7}, {"automobile", 1.5}, {"bicycle", 1.1},
            {"motorcycle", 1.2}, {"train", 4}, {"locomotive", 4}, {"bus", 3.2}, {"person", 1.7}, {"bed", 0.6},
            {"couch and lamp", 1.4}, {"chair", 0.9}, {"light bulb", 0.2}, {"diya lamp", 0.1}, {"candle", 0.2},
            {"hot beverage", 0.1}, {"teacup without handle", 0.08}, {"teapot", 0.18}, {"red apple", 0.08},
            {"guitar", 1.0}, {"violin", 0.6}, {"musical keyboard", 1.0}, {"books", 0.25}, {"package", 0.4}};
        // Names are read as Latin-1. insert replaces the value of a key already present, so if a
        // name is listed twice the later size counts.
        for (const auto &[n, s] : known)
            m.insert(QLatin1String(n), s);
        return m;
    }();
    // The match is exact, case included: "whale" gives 12, but "Whale" or "whales" gives the
    // fallback of 0.5.
    return sizes.value(name, 0.5);
}
