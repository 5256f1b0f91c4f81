/*
 * Exercises PreferencesStore on real files in temporary folders: reopening, several stores sharing
 * one file, failed reads and writes, a writer killed halfway and files that cannot be decoded.
 * Tests usually change a value through one store and check it through a fresh store or
 * decodedFile(), so that a value held just in memory cannot pass for a saved one. The executable
 * has two modes: main() normally runs the tests, but with --flush-forever it becomes the writer
 * process that the kill test starts and ends.
 */
#include "platform/FileLock.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads the file without going through a store. A file that cannot be opened and one that cannot
// be decoded both give an invalid QVariant, whose toMap() is empty.
QVariant decodedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return PropertyListCodec::decode(file.readAll()).value_or(QVariant());
}

// Child mode: flushes a large, changing value forever, reporting each finished flush, until
// the parent kills it. The value's length and its marker byte change together, so a file that
// mixes two flushes would show it.
int flushForever(const QString &path)
{
    PreferencesStore store(path);
    for (int round = 1;; ++round) {
        // Round 1 writes 262145 times 'b', round 2 writes 262146 times 'c'; at round 26 the letter
        // wraps around to 'a'.
        const QByteArray blob(256 * 1024 + round, char('a' + round % 26));
        // Each call is a flush of its own, blob first. A kill between the two leaves the blob one
        // round ahead of the number, and the check in the parent relies on this order.
        if (!store.setValue(QStringLiteral("blob"), blob) || !store.setValue(QStringLiteral("round"), round))
            return 2;
        std::printf("flushed %d\n", round);
        // Standard output is a pipe here and therefore fully buffered; without the flush the
        // parent would not see the line in time. It is printed after both writes succeeded, so the
        // file holds at least this round.
        std::fflush(stdout);
    }
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Arrays that each hold the next one twice, sixty times over: a few hundred bytes that stand
// for more elements than any machine holds.
QByteArray sharedReferenceBomb()
{
    QByteArray file("bplist00");
    QByteArray offsets;
    // Objects 0 to 59 take three bytes each: 0xA2 marks an array of two, and the number of the
    // next object follows twice. Object 60 is the single byte 0x09, the value true. Expanded in
    // full, the list would hold 2 to the power of 60 of them.
    for (int link = 0; link <= 60; ++link) {
        // Recorded before the object is appended, so it is the object's start. One byte is enough:
        // the last object starts at 8 + 60 * 3 = 188. A much longer chain would pass 255 and need
        // wider offsets.
        offsets.append(char(file.size()));
        file.append(link < 60 ? QByteArray("\xA2") + char(link + 1) + char(link + 1) : QByteArray("\x09"));
    }
    const quint64 tableOffset = quint64(file.size());
    file.append(offsets);
    QByteArray trailer(32, '\0');
    // The trailer of a binary property list: byte 6 is the size of a table offset, byte 7 the size
    // of an object reference, and bytes 8 to 15 hold the object count, here 61. The number of the
    // top object stays 0, the first array.
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 61;
    // The position of the offset table goes into the last eight bytes, highest byte first. Here it
    // is 189, so byte 31 gets 189 and the others stay 0.
    for (int byte = 0; byte < 8; ++byte)
        trailer[31 - byte] = char(tableOffset >> (8 * byte));
    return file + trailer;
}

// Uses up every file descriptor but `spare` while it lives.
class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp(int spare)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        // Lowering the soft limit keeps the loop below short. The hard limit is left as it was, so
        // the destructor can raise the soft one again.
        lowered.rlim_cur = 256;
        setrlimit(RLIMIT_NOFILE, &lowered);
        // Opens until the system refuses. This affects the whole process: while the object lives,
        // other code can open no more than `spare` descriptors.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            m_fds.append(fd);
        for (int freed = 0; freed < spare && !m_fds.isEmpty(); ++freed)
            ::close(m_fds.takeLast());
    }
    ~DescriptorsUsedUp()
    {
        for (int fd : m_fds)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    // The limits found at construction, put back by the destructor.
    rlimit m_saved {};
    QList<int> m_fds;
};

} // namespace

// Each test works in a temporary folder of its own. What they share is the handler set with
// PreferencesStore::onUnreadableFile, so the test that sets it also takes it away.
class TestPreferencesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesSurviveAReopen_data();
    void valuesSurviveAReopen();
    void removingAKeyIsDurable();
    void readsAFileWrittenByAStandardEncoder();
    void twoProcessesKeepEachOthersWrites();
    void updateStartsFromTheFileOnDisk();
    void failedWriteKeepsTheValueForThisRunAndSaysWhy();
    void refusesAValueWithoutAPropertyListForm();
    void killedInTheMiddleOfFlushesLeavesAWholeFile();
    void undecodableFileIsSetAsideAndTold_data();
    void undecodableFileIsSetAsideAndTold();
    void failedReadDoesNotCountAsRead();
    void updateThatWaitedTooLongRunsAgainOnTheNewerFile();
};

void TestPreferencesStore::valuesSurviveAReopen_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("integer") << QVariant(qint64(4));
    QTest::newRow("text") << QVariant(QStringLiteral(u"caf\u00e9"));
    // An encoded list stored as plain data: it has to come back as the same bytes and not as a
    // list.
    QTest::newRow("list data") << QVariant(*PropertyListCodec::encode(QStringList {"a", "b"}));
}

void TestPreferencesStore::valuesSurviveAReopen()
{
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    // The folder "nested" does not exist yet; the first write has to create it.
    const QString path = dir.filePath(QStringLiteral("nested/Preferences.plist"));

    {
        PreferencesStore store(path);
        QVERIFY2(store.setValue(QStringLiteral("key"), value), qPrintable(store.errorString()));
    }
    PreferencesStore reopened(path);
    QCOMPARE(reopened.value(QStringLiteral("key")), value);
    QCOMPARE(decodedFile(path).toMap().value(QStringLiteral("key")), value);
}

void TestPreferencesStore::removingAKeyIsDurable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    PreferencesStore store(path);
    QVERIFY(store.setValue(QStringLiteral("kept"), 1));
    QVERIFY(store.setValue(QStringLiteral("gone"), 2));
    QVERIFY(store.removeValue(QStringLiteral("gone")));

    // Integers are decoded from the file as qint64, so the expected maps in these tests are
    // written with that type.
    QCOMPARE(decodedFile(path).toMap(), (QVariantMap {{"kept", qint64(1)}}));
    QVERIFY(!PreferencesStore(path).contains(QStringLiteral("gone")));
}

void TestPreferencesStore::readsAFileWrittenByAStandardEncoder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    QVERIFY(QFile::copy(QStringLiteral(BRISMA_TEST_DATA_DIR "/store/preferences.bplist"), path));
    // QFile::copy takes over the permissions of the source, which may be read-only, while this
    // test goes on to write to the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    PreferencesStore store(path);
    QCOMPARE(store.value(QStringLiteral("SelectedTheme")), QVariant(qint64(1)));
    QCOMPARE(store.value(QStringLiteral("AppTourCompleted")), QVariant(true));
    // The stored value is itself an encoded property list, so it is decoded a second time.
    const auto prompts
        = PropertyListCodec::decode(store.value(QStringLiteral("randomPromptFromAPI")).toByteArray());
    QVERIFY(prompts.has_value());
    QCOMPARE(prompts->toStringList(), (QStringList {"a castle", "a lighthouse"}));

    // Writing one key keeps every key the other writer left.
    QVERIFY(store.setValue(QStringLiteral("SelectedTheme"), 0));
    const QVariantMap onDisk = decodedFile(path).toMap();
    QCOMPARE(onDisk.value(QStringLiteral("SelectedTheme")), QVariant(qint64(0)));
    QCOMPARE(onDisk.value(QStringLiteral("totalAppSessionCount")), QVariant(qint64(3)));
    QVERIFY(onDisk.contains(QStringLiteral("promptHistoryData")));
}

void TestPreferencesStore::twoProcessesKeepEachOthersWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    // Two stores on one file behave as the application and the command line do.
    PreferencesStore application(path);
    PreferencesStore commandLine(path);

    QVERIFY(application.setValue(QStringLiteral("SelectedTheme"), 0));
    QVERIFY(commandLine.setValue(QStringLiteral("AppTourCompleted"), true));
    // This store last wrote before the other one did. Writing back its own old copy as a whole
    // would lose AppTourCompleted.
    QVERIFY(application.setValue(QStringLiteral("showSavedPreview"), true));

    QCOMPARE(application.value(QStringLiteral("AppTourCompleted")), QVariant(true));
    // The command line's store has not written since showSavedPreview was added, so reading has to
    // notice the newer file.
    QCOMPARE(commandLine.value(QStringLiteral("showSavedPreview")), QVariant(true));
    QCOMPARE(decodedFile(path).toMap(),
        (QVariantMap {{"SelectedTheme", qint64(0)}, {"AppTourCompleted", true}, {"showSavedPreview", true}}));
}

void TestPreferencesStore::updateStartsFromTheFileOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    PreferencesStore application(path);
    PreferencesStore commandLine(path);
    const auto append = [](const QString &item) {
        // The item is captured by value, because the returned function outlives the reference
        // passed to the outer one. A key that does not exist yet arrives as an invalid QVariant
        // and becomes an empty list.
        return [item](const QVariant &current) {
            QStringList list = current.toStringList();
            list.append(item);
            return QVariant(list);
        };
    };

    QVERIFY(application.update(QStringLiteral("list"), append(QStringLiteral("first"))));
    QCOMPARE(application.value(QStringLiteral("list")).toStringList(), QStringList {"first"});
    QVERIFY(commandLine.update(QStringLiteral("list"), append(QStringLiteral("second"))));
    // The application's copy in memory is stale here; the update must not build on it.
    QVERIFY(application.update(QStringLiteral("list"), append(QStringLiteral("third"))));

    QCOMPARE(PreferencesStore(path).value(QStringLiteral("list")).toStringList(),
        (QStringList {"first", "second", "third"}));
}

void TestPreferencesStore::failedWriteKeepsTheValueForThisRunAndSaysWhy()
{
    QTemporaryDir dir;
    // A regular file where the folder should be: the folder cannot be made, not even by root.
    QFile blocker(dir.filePath(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("data/Preferences.plist"));

    PreferencesStore store(path);
    // False means that the value is not on disk, and not that it was thrown away: the store still
    // returns it below and writes it on a later synchronize().
    QVERIFY(!store.setValue(QStringLiteral("SelectedTheme"), 1));
    QVERIFY(store.errorString().contains(dir.filePath(QStringLiteral("data"))));
    // The value has not been through the file, so it is compared with the plain int that was set.
    QCOMPARE(store.value(QStringLiteral("SelectedTheme")), QVariant(1));
    QVERIFY(!store.synchronize());

    // Once the folder can be made, the kept change reaches the disk.
    QVERIFY(QFile::remove(blocker.fileName()));
    QVERIFY(store.synchronize());
    QCOMPARE(PreferencesStore(path).value(QStringLiteral("SelectedTheme")), QVariant(qint64(1)));
}

void TestPreferencesStore::refusesAValueWithoutAPropertyListForm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    PreferencesStore store(path);
    QVERIFY(!store.setValue(QStringLiteral("point"), QPoint(1, 2)));
    QVERIFY(!store.errorString().isEmpty());
    // Unlike a value that failed to reach the disk, one that cannot be encoded is not kept in
    // memory either.
    QVERIFY(!store.contains(QStringLiteral("point")));
    // The refused value does not spoil later writes.
    QVERIFY(store.setValue(QStringLiteral("theme"), 0));
    QCOMPARE(PreferencesStore(path).value(QStringLiteral("theme")), QVariant(qint64(0)));
}

void TestPreferencesStore::killedInTheMiddleOfFlushesLeavesAWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));

    for (int run = 0; run < 3; ++run) {
        QProcess child;
        // Starts this same executable in its child mode; see main().
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--flush-forever"), path});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // The targets are 5, 12 and 19, so the three runs are killed after different numbers of
        // flushes.
        const int target = 5 + run * 7;
        // The output is collected across reads, because a line may arrive in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput())
                                     .contains(QByteArray("flushed ") + QByteArray::number(target)),
            30000);
        // On Unix this is SIGKILL: the child gets no chance to finish a write or to tidy up.
        child.kill();
        QVERIFY(child.waitForFinished());

        const QVariantMap onDisk = decodedFile(path).toMap();
        QVERIFY2(!onDisk.isEmpty(), "the file no longer decodes");
        const qint64 round = onDisk.value(QStringLiteral("round")).toLongLong();
        // The child reported this round after writing it, so the file may be ahead of the target
        // but not behind it.
        QVERIFY(round >= target);
        const QByteArray blob = onDisk.value(QStringLiteral("blob")).toByteArray();
        // The blob is the one of the same flush as the round, or of the one after it.
        QVERIFY(blob.size() == 256 * 1024 + round || blob.size() == 256 * 1024 + round + 1);
        // Every byte equals the first one. Parts of two neighbouring flushes would show two
        // different letters.
        QVERIFY(blob.count(blob.at(0)) == blob.size());
    }

    // The lock of the killed writer is gone with it.
    PreferencesStore store(path);
    QVERIFY2(store.setValue(QStringLiteral("after"), true), qPrintable(store.errorString()));
}

void TestPreferencesStore::undecodableFileIsSetAsideAndTold_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("damaged bytes") << QByteArray("bplist00 this is not what it says");
    // This one decodes without trouble, but its top object is a list where the store needs a
    // dictionary.
    QTest::newRow("a property list that is no dictionary")
        << *PropertyListCodec::encode(QStringList {"SelectedTheme"});
    QTest::newRow("shared references expanding beyond any memory") << sharedReferenceBomb();
}

void TestPreferencesStore::undecodableFileIsSetAsideAndTold()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    QVERIFY(writeFile(path, bytes));
    QStringList told;
    // The handler is static and holds a reference to the local `told`, so it is removed below,
    // before `told` goes out of scope.
    PreferencesStore::onUnreadableFile([&](const QString &message) { told.append(message); });

    PreferencesStore store(path);
    // With nothing readable on disk the store behaves as if it were empty.
    QVERIFY(!store.value(QStringLiteral("SelectedTheme")).isValid());
    QVERIFY2(store.setValue(QStringLiteral("SelectedTheme"), 0), qPrintable(store.errorString()));
    QVERIFY(!store.contains(QStringLiteral("AppTourCompleted")));
    PreferencesStore::onUnreadableFile({});

    // The unreadable file is kept, byte for byte, beside the fresh one.
    const QStringList aside
        = QDir(dir.path()).entryList({QStringLiteral("Preferences.plist.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QCOMPARE(decodedFile(path).toMap(), (QVariantMap {{"SelectedTheme", qint64(0)}}));
    // Told once, with where the old file went.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(aside.first()), qPrintable(told.first()));
}

void TestPreferencesStore::failedReadDoesNotCountAsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    const QVariantMap before {{"AppTourCompleted", true}, {"totalAppSessionCount", qint64(3)}};
    QVERIFY(writeFile(path, *PropertyListCodec::encode(before)));

    PreferencesStore store(path);
    {
        // One descriptor left: the lock takes it, and the file cannot be opened for reading.
        DescriptorsUsedUp used(1);
        // The write must fail as a whole. Taking the unreadable moment for an empty file would
        // replace both existing keys with SelectedTheme alone.
        QVERIFY(!store.setValue(QStringLiteral("SelectedTheme"), 0));
    }
    // The block has ended and the descriptors are free again, so the file can be opened for this
    // check.
    QCOMPARE(decodedFile(path).toMap(), before);
    QVERIFY(!store.errorString().isEmpty());

    QCOMPARE(store.value(QStringLiteral("AppTourCompleted")), QVariant(true));
    // The kept change is now merged into what the file holds: the two old keys stay and
    // SelectedTheme joins them.
    QVERIFY2(store.synchronize(), qPrintable(store.errorString()));
    QVariantMap after = before;
    after.insert(QStringLiteral("SelectedTheme"), qint64(0));
    QCOMPARE(decodedFile(path).toMap(), after);
}

void TestPreferencesStore::updateThatWaitedTooLongRunsAgainOnTheNewerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Preferences.plist"));
    const auto prepend = [](const QString &item) {
        return [item](const QVariant &current) {
            QStringList list = current.toStringList();
            list.prepend(item);
            return QVariant(list);
        };
    };
    PreferencesStore application(path);
    PreferencesStore commandLine(path);
    QVERIFY(application.setValue(QStringLiteral("history"), QStringList {"old"}));

    {
        // Stands for another process that holds the lock; it is let go at the end of the block.
        FileLock heldElsewhere(path + QStringLiteral(".lock"));
        QVERIFY(heldElsewhere.lock());
        // The update gives up waiting and reports failure, but the change stays pending in the
        // store.
        QVERIFY(!application.update(QStringLiteral("history"), prepend(QStringLiteral("from app"))));
    }
    QVERIFY(commandLine.update(QStringLiteral("history"), prepend(QStringLiteral("from CLI"))));
    // The pending function runs again on the list now on disk, "from CLI" and "old", and puts
    // "from app" in front. Saving the list worked out during the failed attempt, "from app" and
    // "old", would lose the command line's entry.
    QVERIFY2(application.synchronize(), qPrintable(application.errorString()));

    QCOMPARE(PreferencesStore(path).value(QStringLiteral("history")).toStringList(),
        (QStringList {"from app", "from CLI", "old"}));
}

int main(int argc, char *argv[])
{
    // Looked at before QTest sees the arguments, since it would reject the unknown option. This
    // second mode is why the file has its own main() instead of one of the QTEST macros.
    if (argc == 3 && qstrcmp(argv[1], "--flush-forever") == 0)
        return flushForever(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestPreferencesStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PreferencesStore.moc"
