#include "core/viewmodel/PromptHistoryViewModel.h"
#include "platform/PreferencesStore.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QTemporaryDir>
#include <QTest>

// "Clear all" in the history can be undone: the entries come back behind any sent since, and
// an undo that has nothing to undo changes nothing.
class TestPromptHistoryUndo : public QObject
{
    Q_OBJECT

private:
    static QStringList prompts(const std::optional<QList<PromptDataModel>> &history)
    {
        QStringList found;
        for (const PromptDataModel &entry : history.value_or(QList<PromptDataModel> {}))
            found.append(entry.prompt);
        return found;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    double m_now = 1700000000.0;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::setStandard(
            std::make_shared<PreferencesStore>(m_dir->filePath(QStringLiteral("Preferences.plist"))));
        LocalDataManager::shared().setClock([this] { return m_now += 1.5; });
    }

    void cleanup()
    {
        LocalDataManager::shared().setClock(nullptr);
        PreferencesStore::setStandard(nullptr);
        m_dir.reset();
    }

    void undoPutsTheClearedEntriesBackBehindNewOnes()
    {
        for (const char *prompt : {"first", "second", "third"})
            LocalDataManager::shared().savePromptToHistory(QString::fromLatin1(prompt));
        PromptHistoryViewModel model;
        QVERIFY(!model.canUndoClear());
        model.clearHistory({});
        QVERIFY(model.canUndoClear());
        QCOMPARE(model.shownCount(), 0);
        QCOMPARE(LocalDataManager::shared().getPromptHistory(), std::nullopt);

        // Sent while the Undo was on offer (from the command line, say).
        LocalDataManager::shared().savePromptToHistory(QStringLiteral("meanwhile"));
        QVERIFY(model.undoClear());
        const QStringList expected {"meanwhile", "third", "second", "first"};
        QCOMPARE(prompts(LocalDataManager::shared().getPromptHistory()), expected);
        QCOMPARE(prompts(model.promptHistoryDataModelArr), expected);
        QCOMPARE(model.shownCount(), 4);
        // Timestamps came back as they were: the oldest is still the oldest.
        QCOMPARE(model.promptHistoryDataModelArr->last().timeStamp, 1700000001.5);

        // Once undone, a second undo has nothing to do.
        QVERIFY(!model.canUndoClear());
        QVERIFY(!model.undoClear());
        QCOMPARE(prompts(LocalDataManager::shared().getPromptHistory()), expected);
    }

    void clearingNothingOffersNoUndo()
    {
        PromptHistoryViewModel model;
        model.clearHistory({});
        QVERIFY(!model.canUndoClear());
        QVERIFY(!model.undoClear());
        QCOMPARE(LocalDataManager::shared().getPromptHistory(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPromptHistoryUndo)
#include "tst_PromptHistoryUndo.moc"
