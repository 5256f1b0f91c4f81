/*
 * Turns a breed, variety or model into the name of a broader kind through two fixed tables, one
 * for single words and one for longer names. Both tables are written kind first, for easy reading,
 * and turned round by one helper into a hash from name to kind. Each lookup function keeps its own
 * hash, filled on its first call and only read after that. A lookup is a single exact match: no
 * case folding, no plural handling and no second step from the kind found.
 */
#include "paint/SubjectKinds.h"

#include <QHash>
#include <initializer_list>
#include <utility>

namespace {

using Kinds = std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>>;

// Turns the "kind, then its names" lists round, so that each name becomes a key and its kind the
// value: {"pig", {"piglet", "hog"}} gives piglet -> pig and hog -> pig. A name listed twice keeps
// the kind inserted last, so a name added under a second kind silently replaces the first.
QHash<QString, QString> table(Kinds kinds)
{
    // The map must own its strings: the initializer lists live only until the end of the statement
    // that calls this function, while the map stays for the whole run.
    QHash<QString, QString> map;
    for (const auto &[kind, names] : kinds) {
        // The names and kinds are read as Latin-1, so an entry with characters beyond that set
        // would come out garbled.
        for (const char *name : names)
            map.insert(QLatin1String(name), QLatin1String(kind));
    }
    return map;
}

} // namespace

// Looks the word up exactly as given. The keys are lower case and a plural is found only where it
// is listed: "puppies" gives "dog", but "corgis" gives an empty string, so the caller has to bring
// the word into the listed form first.
QString SubjectKinds::kindOf(const QString &word)
{
    // Built once, on the first call; C++ makes that initialisation safe between threads, and the
    // const hash is not changed afterwards. The kind on the left has to be spelled as the
    // catalogue spells it, which is why an apple is listed under "red apple" and a sofa under
    // "couch and lamp".
    static const QHash<QString, QString> kinds = table({
        {"dog",
            {"corgi", "husky", "labrador", "retriever", "dachshund", "beagle", "bulldog", "terrier", "chihuahua",
                "pug", "collie", "dalmatian", "spaniel", "greyhound", "rottweiler", "doberman", "schnauzer",
                "shiba", "akita", "samoyed", "malamute", "pomeranian", "maltese", "boxer", "mastiff", "sheepdog",
                "shepherd", "whippet", "basset", "bloodhound", "setter", "pointer", "hound", "doggo", "lab",
                "puppies", "cockapoo", "labradoodle", "goldendoodle", "weimaraner", "vizsla", "newfoundland",
                "sheltie", "yorkie", "pitbull", "wolfhound", "borzoi", "havanese"}},
        {"poodle", {"poodles"}},
        {"cat",
            {"tabby", "siamese", "persian", "sphynx", "calico", "ragdoll", "tomcat", "moggy", "kittens",
                "bengal", "abyssinian", "burmese", "himalayan", "manx", "tortoiseshell", "kitties"}},
        {"horse",
            {"mustang", "mare", "foal", "colt", "filly", "thoroughbred", "clydesdale", "appaloosa", "bronco",
                "steed", "palomino", "arabian", "shire", "racehorse"}},
        {"cow", {"cattle", "calf", "heifer", "longhorn", "bison", "buffalo", "yak", "oxen"}},
        {"pig", {"piglet", "hog", "boar", "swine"}},
        {"ewe", {"ram"}},
        {"goat", {"kid", "billy"}},
        {"duck", {"duckling", "ducklings", "mallard", "ducky"}},
        {"chicken", {"hen", "hens", "chickens"}},
        {"baby chick", {"chick", "chicks"}},
        {"bird",
            {"robin", "sparrow", "finch", "bluebird", "cardinal", "hummingbird", "kingfisher", "magpie",
                "starling", "songbird", "wren", "canary", "budgie", "tit", "warbler", "blackbird", "jay",
                "woodpecker", "pigeon", "crow", "raven", "heron", "stork", "toucan", "puffin", "pelican",
                "albatross", "gull", "seagull", "cockatoo", "macaw", "lovebird"}},
        {"eagle", {"hawk", "falcon", "vulture", "condor", "osprey", "kite"}},
        {"fish", {"goldfish", "koi", "trout", "carp", "cod", "tuna", "bass", "perch", "minnow", "guppy"}},
        {"tropical fish", {"clownfish", "angelfish", "betta"}},
        {"whale", {"orca", "humpback", "narwhal", "beluga"}},
        {"dolphin", {"porpoise"}},
        {"seal", {"sea lion", "walrus"}},
        {"snake", {"python", "cobra", "viper", "serpent", "rattlesnake", "anaconda", "boa"}},
        {"lizard", {"gecko", "iguana", "chameleon", "salamander", "komodo"}},
        {"turtle", {"tortoise", "terrapin"}},
        {"bear", {"grizzly", "cub"}},
        {"monkey", {"chimp", "chimpanzee", "baboon", "macaque", "lemur"}},
        {"gorilla", {"ape"}},
        {"deer", {"stag", "doe", "fawn", "elk", "moose", "reindeer", "antelope", "gazelle", "caribou"}},
        {"leopard", {"jaguar", "cheetah", "panther", "lynx", "ocelot", "cougar", "puma"}},
        {"mouse", {"rat", "vole", "shrew"}},
        {"hamster", {"guinea", "gerbil"}},
        {"frog", {"toad", "tadpole"}},
        {"bug", {"beetle", "insect"}},
        {"crab", {"lobster", "crayfish"}},
        {"tulip", {"tulips"}},
        {"blossom", {"daisy", "daisies", "peony", "peonies", "orchid", "orchids", "lily", "lilies", "daffodil",
                        "daffodils", "poppy", "marigold", "dahlia", "magnolia", "camellia", "lotus"}},
        {"sunflower", {"sunflowers"}},
        {"potted plant", {"houseplant", "fern", "monstera", "succulent", "ficus"}},
        {"deciduous tree", {"bonsai"}},
        {"red apple", {"apple", "apples"}},
        {"violin", {"cello", "viola", "fiddle", "double bass"}},
        {"guitar", {"ukulele", "banjo", "lute", "mandolin"}},
        {"musical keyboard", {"piano", "pianos", "synthesizer", "organ", "harpsichord"}},
        {"automobile",
            {"sedan", "coupe", "convertible", "hatchback", "limousine", "limo", "cadillac", "porsche", "ferrari",
                "roadster", "jeep", "suv", "cars"}},
        {"pickup truck", {"pickup"}},
        {"delivery truck", {"lorry", "truck", "trucks", "van"}},
        {"motorcycle", {"motorbike", "scooter", "harley", "vespa"}},
        {"locomotive", {"steam engine"}},
        {"train", {"trains", "railway"}},
        {"hot beverage", {"coffee", "espresso", "cappuccino", "latte", "mug", "cocoa", "coffee cup"}},
        {"teacup without handle", {"teacup"}},
        {"package", {"box", "boxes", "parcel", "crate", "carton"}},
        {"couch and lamp", {"sofa", "couch", "armchair"}},
        {"chair", {"stool", "bench", "rocking chair"}},
        {"candle", {"candles", "candlestick", "lantern"}},
        {"light bulb", {"lamp", "lamps", "bulb"}},
        {"books", {"bookshelf", "bookcase", "library"}},
        {"bed", {"beds", "cot"}},
        {"house", {"cottage", "cabin", "farmhouse", "bungalow", "villa", "chalet"}},
        {"robot", {"android", "droid", "cyborg", "mech"}},
    });
    // An unknown word gives a null QString. So does a kind itself unless it is also listed as a
    // name: "dog" is only a value here, so an empty answer does not mean that the word is no
    // subject.
    return kinds.value(word);
}

// Expects the words in lower case with one space between them, since the whole string is the key:
// "golden retriever" gives "dog", while "golden  retriever" with two spaces gives nothing. Parts
// of a longer phrase are not tried, so the caller has to cut out the run of words to test.
QString SubjectKinds::kindOfName(const QString &words)
{
    // A separate table lets a whole name differ from its parts: "guinea pig" is a hamster here,
    // although "pig" alone is a kind of its own. A few names, such as "sea lion" and "double
    // bass", are in both tables and need the same kind in each to give the same answer.
    static const QHash<QString, QString> kinds = table({
        {"dog",
            {"golden retriever", "german shepherd", "border collie", "great dane", "jack russell",
                "bernese mountain dog", "shiba inu", "french bulldog", "cocker spaniel", "saint bernard",
                "st bernard", "siberian husky", "pit bull", "irish setter", "basset hound", "yorkshire terrier"}},
        {"cat", {"maine coon", "tabby cat", "siamese cat", "persian cat", "british shorthair", "norwegian forest cat"}},
        {"horse", {"shetland pony", "arabian horse", "wild horse", "draft horse"}},
        {"seal", {"sea lion"}},
        {"hamster", {"guinea pig"}},
        {"musical keyboard", {"grand piano", "upright piano"}},
        {"violin", {"double bass"}},
        {"locomotive", {"steam engine", "steam train", "toy train"}},
        {"hot beverage", {"coffee cup", "cup of coffee", "mug of coffee", "cup of cocoa"}},
        {"teacup without handle", {"cup of tea"}},
        {"package", {"cardboard box", "gift box"}},
        {"potted plant", {"house plant", "rubber plant", "snake plant"}},
        {"deciduous tree", {"bonsai tree"}},
        {"chair", {"rocking chair", "office chair"}},
    });
    return kinds.value(words);
}
