/*
 * Checks that catalogue lists saved by one run can be read by the next, and that damaged data
 * reads as absent. A test saves through CatalogueCache, calls restart to put a new
 * PreferencesStore over the same file, then loads and compares. The store is global, so init
 * points it at a file in a new temporary directory and cleanup detaches it again. Values reach the
 * file as property list data, which some tests encode or decode themselves.
 */
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "store/CatalogueCache.h"
#include "store/PreferenceKeys.h"

#include <QTemporaryDir>
#include <QTest>

class TestCatalogueCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stylesComeBackInTheNextRunInOrder();
    void modifiersKeepTheirCategoriesAndSelection();
    void ideasComeBackAsNewObjectsWithTheSameValues();
    void unreadableCachesReadAsAbsent_data();
    void unreadableCachesReadAsAbsent();

private:
    QString preferencesPath() const { return m_dir->filePath(QStringLiteral("Preferences.plist")); }
    // A later run reads the caches from the file.
    void restart() { PreferencesStore::setStandard(std::make_shared<PreferencesStore>(preferencesPath())); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCatalogueCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    restart();
}

void TestCatalogueCache::cleanup()
{
    // The store is detached before its directory is deleted, so it is not left in use over a file
    // that is gone.
    PreferencesStore::setStandard(nullptr);
    m_dir.reset();
}

void TestCatalogueCache::stylesComeBackInTheNextRunInOrder()
{
    // A cache that was not written gives nullopt, which is not the same as an empty list.
    QCOMPARE(CatalogueCache::styles(), std::nullopt);
    // A reply of three styles is cached with the built-in "None" style in front.
    const QList<StyleDataModel> styles {StyleDataModel::noneStyle(), {"https://s/1.png", "Anime", ", anime"},
        {"https://s/2.png", "Noir", ", noir"}, {"https://s/3.png", "Pixel", ", pixel art"}};
    QVERIFY(CatalogueCache::saveStyles(styles));
    // Without this the values could come from the old store's memory and the file would not be
    // tested at all.
    restart();
    QCOMPARE(CatalogueCache::styles(), std::optional<QList<StyleDataModel>>(styles));
}

void TestCatalogueCache::modifiersKeepTheirCategoriesAndSelection()
{
    // The two "Light" entries are kept apart by a "Medium" one, so grouping cannot rely on
    // neighbours sharing a category.
    const QList<EnhancerData> catalogue {{"Soft", ", soft light", "Light"}, {"Oil", ", oil paint", "Medium"},
        {"Hard", ", hard light", "Light"}};
    QList<ModifierObject> modifiers = ModifierObject::grouped(catalogue);
    // Open state and selection belong to the user interface and not to the catalogue, yet they
    // have to survive the round trip too.
    modifiers[0].isOpen = true;
    modifiers[0].selectedCell = {1, 0};

    QVERIFY(CatalogueCache::saveModifiers(modifiers));
    restart();
    QCOMPARE(CatalogueCache::modifiers(), std::optional<QList<ModifierObject>>(modifiers));

    // Decodes the raw bytes without CatalogueCache, which pins the stored layout itself; a
    // matching error in writing and reading would pass the comparison above.
    const auto stored = PropertyListCodec::decode(
        PreferencesStore::standard().value(PreferenceKeys::enhancerDataFromApi).toByteArray());
    QVERIFY(stored);
    const QVariantMap first = stored->toList().first().toMap();
    // The type is checked, not just the value, because a boolean stored as a number would count as
    // the wrong type when read.
    QCOMPARE(first.value("isOpen").metaType(), QMetaType::fromType<bool>());
    QCOMPARE(first.value("selectedCell"), QVariant(QVariantList {qint64(1), qint64(0)}));
    QCOMPARE(first.value("modifierCategory").toList().first().toMap(),
        (QVariantMap {{"name", "Soft"}, {"prompt", ", soft light"}, {"category", "Light"}}));
}

void TestCatalogueCache::ideasComeBackAsNewObjectsWithTheSameValues()
{
    PromptStabilityData idea;
    idea.propmt = QStringLiteral("an idea");
    idea.width = 768;
    ResultImage image;
    image.url = QStringLiteral("https://ideas.example/1.png");
    idea.resultImages.append(image);
    PromptStabilityData bare;
    // An idea without this text must come back without it, so the missing value has to be told
    // apart from an ordinary one.
    bare.propmt.reset();

    QVERIFY(CatalogueCache::saveIdeas({idea, bare}));
    restart();
    // Not const, since the ids are overwritten below.
    auto cached = CatalogueCache::ideas();
    QVERIFY(cached);
    QCOMPARE(cached->size(), 2);
    // Loading gives the idea and its image new ids. The saved ids are then copied over, so the
    // whole-object comparisons below test the other members.
    QVERIFY(cached->at(0)._id != idea._id);
    QVERIFY(cached->at(0).resultImages.at(0)._id != image._id);
    (*cached)[0]._id = idea._id;
    (*cached)[0].resultImages[0]._id = image._id;
    (*cached)[1]._id = bare._id;
    QCOMPARE(cached->at(0), idea);
    QCOMPARE(cached->at(1), bare);
}

void TestCatalogueCache::unreadableCachesReadAsAbsent_data()
{
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text instead of data") << QVariant(QStringLiteral("x"));
    QTest::newRow("data that is no property list") << QVariant(QByteArray("garbage"));
    QTest::newRow("a dictionary instead of a list")
        << QVariant(*PropertyListCodec::encode(QVariantMap {{"a", 1}}));
    // The first item alone would be a valid prompt, but one bad entry makes the whole list absent
    // instead of being dropped.
    QTest::newRow("a list holding a number") << QVariant(*PropertyListCodec::encode(QVariantList {"a", 1}));
    // One dictionary mixes members of several caches, each with a wrong type. For the prompts,
    // which are a list of texts, the dictionary itself is already wrong.
    QTest::newRow("entries with members of the wrong type")
        << QVariant(*PropertyListCodec::encode(QVariantList {QVariantMap {{"name", 1}, {"isOpen", "yes"},
               {"height", "512"}, {"modifierCategory", 2}, {"selectedCell", 3}}}));
}

void TestCatalogueCache::unreadableCachesReadAsAbsent()
{
    QFETCH(QVariant, stored);
    // Each bad value is stored under all four keys, so each reader meets each kind of damage. A
    // reader must answer nullopt and not an empty or partial list.
    for (const QString &key : {PreferenceKeys::styleDataFromAPI, PreferenceKeys::randomPromptFromAPI,
             PreferenceKeys::stabilityIdeasDataFromAPI, PreferenceKeys::enhancerDataFromApi})
        QVERIFY(PreferencesStore::standard().setValue(key, stored));
    QCOMPARE(CatalogueCache::styles(), std::nullopt);
    QCOMPARE(CatalogueCache::randomPrompts(), std::nullopt);
    QCOMPARE(CatalogueCache::ideas(), std::nullopt);
    QCOMPARE(CatalogueCache::modifiers(), std::nullopt);
}

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCatalogueCache)
#include "tst_CatalogueCache.moc"
