/*
 * Checks how pictures are saved under each photo permission, with the library that writes PNG
 * files and with its fake. Each test gets a temporary folder for the state file and the album, and
 * a hand-driven main queue and a scripted alert presenter are installed as the shared services.
 * Results come through callbacks after the call has returned, so a test runs the queue or lets the
 * event loop turn before it looks at errors, files and alerts. The permission lives in the state
 * file, which is why a second library on the same paths sees what the first one set.
 */
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/ApplicationSettingsController.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/PicturesPhotoLibrary.h"
#include "platform/ui/ScriptedAlertPresenter.h"

#include <QAbstractButton>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

// Lets the status be a column type in the QTest data tables, which store their values by meta
// type. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PhotoAuthorizationStatus)

namespace {

// The sides differ, so reading a saved file back as 64 × 40 also proves that width and height were
// not swapped.
QImage picture()
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    return image;
}

// The flag is needed beside the error: an empty error alone could mean either a successful save or
// a callback that has not come yet.
struct SaveOutcome
{
    bool done = false;
    std::optional<QString> error;
};

} // namespace

class TestPhotoLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void savingFollowsThePermission_data();
    void savingFollowsThePermission();
    void nothingIsAskedAndTheAnswerIsKept();
    void everyoneAskingBeforeTheAnswerGetsIt();
    void savedPicturesGetNamesOfTheirOwn();
    void anAlbumThatCannotBeMadeIsAnError();
    void fakeLibraryFollowsTheSameRules();
    void theSettingsPageChangesThePermission_data();
    void theSettingsPageChangesThePermission();

private:
    // Neither the state folder nor the Pictures folder is made by the tests, so the library has to
    // create what it needs below the temporary folder.
    QString statePath() const { return m_folder->filePath(QStringLiteral("state/permissions.ini")); }
    QString albumPath() const { return m_folder->filePath(QStringLiteral("Pictures/Tolvane.Ai")); }
    QStringList savedFiles() const
    {
        // A folder that does not exist gives an empty list, so this also works for saves that were
        // refused before an album was made.
        return QDir(albumPath()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    // Shared with the MainQueue service, so that the test can run by hand what the library has
    // queued.
    std::shared_ptr<ManualMainQueue> m_queue;
    std::shared_ptr<ScriptedAlertPresenter> m_alerts;
};

void TestPhotoLibrary::init()
{
    // Qt Test calls this before each test function and each data row, so no permission or picture
    // is carried over from one row to the next.
    m_folder = std::make_unique<QTemporaryDir>();
    m_queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(m_queue);
    m_alerts = std::make_shared<ScriptedAlertPresenter>();
    PlatformServices::setAlerts(m_alerts);
}

// Called after failed tests as well. The shared services are taken out first; then the folder
// goes, and its destructor deletes the files in it.
void TestPhotoLibrary::cleanup()
{
    PlatformServices::setAlerts(nullptr);
    MainQueue::setShared(nullptr);
    m_folder.reset();
}

void TestPhotoLibrary::savingFollowsThePermission_data()
{
    QTest::addColumn<PhotoAuthorizationStatus>("status");
    QTest::addColumn<bool>("saved");

    QTest::newRow("authorized") << PhotoAuthorizationStatus::Authorized << true;
    QTest::newRow("limited access may still add pictures") << PhotoAuthorizationStatus::Limited << true;
    QTest::newRow("denied") << PhotoAuthorizationStatus::Denied << false;
    QTest::newRow("restricted") << PhotoAuthorizationStatus::Restricted << false;
}

void TestPhotoLibrary::savingFollowsThePermission()
{
    QFETCH(PhotoAuthorizationStatus, status);
    QFETCH(bool, saved);

    // This library is gone at the end of the statement. The next one can know the status only from
    // the state file, so the check below proves that it was written.
    PicturesPhotoLibrary(statePath(), albumPath()).setAuthorizationStatus(status);
    PicturesPhotoLibrary library(statePath(), albumPath());
    QCOMPARE(library.authorizationStatus(), status);

    SaveOutcome outcome;
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &error) {
        outcome.done = true;
        outcome.error = error;
    });
    QVERIFY2(!outcome.done, "the completion always comes later");
    m_queue->runDue();
    // The save may still be at work after the queue has run, so the check keeps the event loop
    // turning until the callback comes.
    QTRY_VERIFY(outcome.done);
    QCOMPARE(!outcome.error.has_value(), saved);
    QCOMPARE(savedFiles().size(), saved ? 1 : 0);
    QVERIFY2(m_alerts->presented().isEmpty(), "a decided permission never prompts");
    // A saved file is decoded again, so a damaged or empty PNG would fail here; a refused save
    // must carry exactly the library's own message.
    if (saved)
        QCOMPARE(QImageReader(QDir(albumPath()).filePath(savedFiles().first())).read().size(), QSize(64, 40));
    else
        QCOMPARE(*outcome.error, PicturesPhotoLibrary::noAccessMessage());
}

void TestPhotoLibrary::nothingIsAskedAndTheAnswerIsKept()
{
    PicturesPhotoLibrary library(statePath(), albumPath());
    // The folder is new and holds no state file, which reads as not determined.
    QCOMPARE(library.authorizationStatus(), PhotoAuthorizationStatus::NotDetermined);

    SaveOutcome outcome;
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &error) {
        outcome.done = true;
        outcome.error = error;
    });
    m_queue->runDue();
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error.has_value());
    QCOMPARE(savedFiles().size(), 1);
    // The desktop needs no permission for the Pictures folder: no question was put.
    QCOMPARE(m_alerts->presented().size(), 0);

    // Kept for the installation, as an answer would be.
    PicturesPhotoLibrary later(statePath(), albumPath());
    // The first save settled the status and stored it, so a new library on the same paths starts
    // out authorized.
    QCOMPARE(later.authorizationStatus(), PhotoAuthorizationStatus::Authorized);
}

void TestPhotoLibrary::everyoneAskingBeforeTheAnswerGetsIt()
{
    PicturesPhotoLibrary library(statePath(), albumPath());
    QList<PhotoAuthorizationStatus> answers;
    QObject goneSoon;
    auto *gone = new QObject;
    // Three requests wait for one answer: one with a context object that lives through the test,
    // one whose context is deleted before the queue runs, and one without a context. The deleted
    // one drops out, which leaves two answers.
    library.requestAuthorization(&goneSoon, [&](PhotoAuthorizationStatus status) { answers << status; });
    library.requestAuthorization(gone, [&](PhotoAuthorizationStatus status) { answers << status; });
    library.requestAuthorization(nullptr, [&](PhotoAuthorizationStatus status) { answers << status; });
    delete gone;
    QVERIFY(answers.isEmpty());

    m_queue->runDue();
    QCOMPARE(answers,
        (QList<PhotoAuthorizationStatus> {
            PhotoAuthorizationStatus::Authorized, PhotoAuthorizationStatus::Authorized}));
    QCOMPARE(m_alerts->presented().size(), 0);
}

void TestPhotoLibrary::savedPicturesGetNamesOfTheirOwn()
{
    PicturesPhotoLibrary library(statePath(), albumPath());
    library.setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    int done = 0;
    for (int i = 0; i < 3; ++i)
        library.saveImage(picture(), nullptr, [&](const std::optional<QString> &error) {
            // A failed check here leaves just the lambda, so done is not raised and the wait for 3
            // below runs out.
            QVERIFY(!error);
            ++done;
        });
    QTRY_COMPARE(done, 3);
    const QStringList files = savedFiles();
    // The saves follow one another at once. If two of them took the same name, one file would
    // replace the other and fewer than three would be left.
    QCOMPARE(files.size(), 3);
    for (const QString &file : files)
        QVERIFY2(file.startsWith(QLatin1String("Tolvane.Ai ")), qPrintable(file));
}

void TestPhotoLibrary::anAlbumThatCannotBeMadeIsAnError()
{
    // With a plain file in that place no folder can be made below it, so the album path cannot
    // come into being even though the permission is given.
    QFile blocker(m_folder->filePath(QStringLiteral("Pictures")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the Pictures folder should be
    blocker.close();
    PicturesPhotoLibrary library(statePath(), albumPath());
    library.setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    SaveOutcome outcome;
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &error) {
        outcome.done = true;
        outcome.error = error;
    });
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.error);
    QVERIFY2(outcome.error->contains(QLatin1String("could not be created")), qPrintable(*outcome.error));
}

void TestPhotoLibrary::fakeLibraryFollowsTheSameRules()
{
    FakePhotoLibrary library;
    // Sets the answer in advance: the first save finds the permission undecided, asks once, gets
    // the refusal and reports an error.
    library.answerPromptWith(PhotoAuthorizationStatus::Denied);
    std::optional<QString> error;
    bool done = false;
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &e) {
        done = true;
        error = e;
    });
    m_queue->runDue();
    QVERIFY(done);
    QVERIFY(error);
    QCOMPARE(library.promptCount(), 1);
    QCOMPARE(library.authorizationStatus(), PhotoAuthorizationStatus::Denied);

    library.setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    // The failure is used up by the first of the two saves. Both callbacks write to the same
    // variable, so the second one's success clears the error, and one picture is kept.
    library.failNextSaveWith(QStringLiteral("Disk full"));
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &e) { error = e; });
    library.saveImage(picture(), nullptr, [&](const std::optional<QString> &e) { error = e; });
    m_queue->runDue();
    QVERIFY2(!error, "only the next save fails");
    QCOMPARE(library.savedImages().size(), 1);
    // Still 1 from the first save: a decided permission is not asked for again.
    QCOMPARE(library.promptCount(), 1);
}

void TestPhotoLibrary::theSettingsPageChangesThePermission_data()
{
    // Denied and restricted both show the switch off. They differ in that a denied permission can
    // be switched on, while a restricted one leaves the switch disabled and the status as it was.
    QTest::addColumn<PhotoAuthorizationStatus>("before");
    QTest::addColumn<bool>("shownOn");
    QTest::addColumn<bool>("changeable");
    QTest::addColumn<PhotoAuthorizationStatus>("afterTap");

    QTest::newRow("denied, switched on")
        << PhotoAuthorizationStatus::Denied << false << true << PhotoAuthorizationStatus::Authorized;
    QTest::newRow("authorized, switched off")
        << PhotoAuthorizationStatus::Authorized << true << true << PhotoAuthorizationStatus::Denied;
    QTest::newRow("restricted cannot be changed")
        << PhotoAuthorizationStatus::Restricted << false << false << PhotoAuthorizationStatus::Restricted;
}

void TestPhotoLibrary::theSettingsPageChangesThePermission()
{
    QFETCH(PhotoAuthorizationStatus, before);
    QFETCH(bool, shownOn);
    QFETCH(bool, changeable);
    QFETCH(PhotoAuthorizationStatus, afterTap);

    PicturesPhotoLibrary library(statePath(), albumPath());
    library.setAuthorizationStatus(before);
    // The page knows the permission only through these two functions. They refer to the library,
    // which is declared before the page and so outlives it.
    ApplicationSettingsController page([&] { return library.authorizationStatus(); },
        [&](PhotoAuthorizationStatus status) { library.setAuthorizationStatus(status); });
    page.resize(390, 800);
    page.show();
    page.loadViewIfNeeded();
    QCOMPARE(page.photoAccessSwitch()->isChecked(), shownOn);
    QCOMPARE(page.photoAccessSwitch()->isEnabled(), changeable);
    // Clicked in the restricted row too: a disabled switch ignores the mouse, so the status must
    // come out unchanged.
    QTest::mouseClick(page.photoAccessSwitch(), Qt::LeftButton);
    // Read through a new library, so the change has to have reached the state file and not just
    // the object behind the page.
    QCOMPARE(PicturesPhotoLibrary(statePath(), albumPath()).authorizationStatus(), afterTap);
}

QTEST_MAIN(TestPhotoLibrary)
#include "tst_PhotoLibrary.moc"
