/*
 * Drives the share sheet against in-memory doubles for the pasteboard, file chooser and URL
 * opener, and checks what each activity does and reports. init() builds a fresh ScreenFixture and
 * registers the doubles in UiServices, and cleanup() takes them out again. presentSheet() puts a
 * sheet over m_root and logs each completion as a string such as "saveToFile:done", so outcome and
 * order can be compared in one list. Saving reports after the fixture's queue has run, so tests
 * that save or open call runDue() before they look at the result.
 */
#include "platform/PlatformServices.h"
#include "platform/ui/MemoryPasteboard.h"
#include "platform/ui/RecordingSharePresenter.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/ScriptedFileChooser.h"
#include "platform/ui/ShareItemWriter.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WidgetSharePresenter.h"
#include "support/ScreenFixture.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Width and height differ, so a swapped pair would fail the 48 by 32 size checks.
QImage picture()
{
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 90));
    return image;
}

// The two excluded types are not among the sheet's own, so this request still leaves copy, save
// and open on offer.
ShareRequest ideaShare()
{
    ShareRequest request;
    request.image = picture();
    request.text = QStringLiteral("Made with Tolvane\nhttps://tolvane.ai/app");
    request.excludedActivityTypes = {QStringLiteral("print"), QStringLiteral("postToWeibo")};
    return request;
}

} // namespace

class TestShareSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void recordingDoubleKeepsTheItemsAndExclusions();
    void presenterOpensTheSheetOnTheTopMostScreen();
    void excludedActivitiesAreNotOffered_data();
    void excludedActivitiesAreNotOffered();
    void copyPutsPictureAndTextOnThePasteboard();
    void saveWritesThePictureWhereTheUserChose();
    void savingCancelledOrFailingCompletesWithoutSuccess();
    void openHandsAFileToTheDefaultApplication();
    void cancelCompletesWithNoActivity();

private:
    ShareSheetController *presentSheet(const ShareRequest &request);

    std::unique_ptr<ScreenFixture> m_fixture;
    std::shared_ptr<MemoryPasteboard> m_pasteboard;
    std::shared_ptr<ScriptedFileChooser> m_files;
    std::shared_ptr<RecordingUrlOpener> m_opener;
    // Set anew by init(). Use it only until cleanup(), which destroys the fixture it is shown in.
    ViewController *m_root = nullptr;
    // One entry for each completion, in order, written as "activity:done" or "activity:not done".
    QStringList m_completions;
};

void TestShareSheet::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    // A failed check leaves init() early, and QTest then does not run the test function, so m_root
    // is not used unset.
    QVERIFY(m_fixture->isValid());
    m_pasteboard = std::make_shared<MemoryPasteboard>();
    m_files = std::make_shared<ScriptedFileChooser>();
    m_opener = std::make_shared<RecordingUrlOpener>();
    // The test keeps its own pointer to each double, so it can script and read the same object
    // that the sheet reaches through UiServices.
    UiServices::setPasteboard(m_pasteboard);
    UiServices::setFileChooser(m_files);
    UiServices::setUrlOpener(m_opener);
    m_root = m_fixture->show(new ViewController);
    // One test object serves every test function, so entries of the previous one have to go.
    m_completions.clear();
}

void TestShareSheet::cleanup()
{
    // The fixture goes first, while the doubles are still registered, so whatever it tears down
    // can still reach them.
    m_fixture.reset();
    UiServices::setPasteboard(nullptr);
    UiServices::setFileChooser(nullptr);
    UiServices::setUrlOpener(nullptr);
}

ShareSheetController *TestShareSheet::presentSheet(const ShareRequest &request)
{
    auto *sheet = new ShareSheetController(request);
    // An empty activity means that none was chosen and is logged as "none". A copy gives
    // "copyToPasteboard:done", the cancel button gives "none:not done".
    sheet->setCompletionWithItemsHandler([this](const QString &activity, bool completed) {
        m_completions << QStringLiteral("%1:%2").arg(activity.isEmpty() ? QStringLiteral("none") : activity,
            completed ? QStringLiteral("done") : QStringLiteral("not done"));
    });
    m_root->present(sheet, false);
    return sheet;
}

void TestShareSheet::recordingDoubleKeepsTheItemsAndExclusions()
{
    RecordingSharePresenter sheet;
    // The double lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // service must let go of it before this function returns.
    PlatformServices::setShareSheet(std::shared_ptr<SharePresenter>(&sheet, [](SharePresenter *) {}));
    PlatformServices::shareSheet().present(ideaShare());
    // Cleared ahead of the checks, because a failing QCOMPARE returns at once and would leave the
    // service pointing at a destroyed object.
    PlatformServices::setShareSheet(nullptr);

    QCOMPARE(sheet.requests().size(), 1);
    QCOMPARE(sheet.lastRequest().image->size(), QSize(48, 32));
    QCOMPARE(*sheet.lastRequest().text, QStringLiteral("Made with Tolvane\nhttps://tolvane.ai/app"));
    QCOMPARE(sheet.lastRequest().excludedActivityTypes, (QStringList {"print", "postToWeibo"}));
}

void TestShareSheet::presenterOpensTheSheetOnTheTopMostScreen()
{
    auto *cover = new ViewController;
    cover->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverCurrentContext);
    m_root->present(cover, false);

    // The presenter is told no controller, so it has to find the cover by itself; a sheet opened
    // on m_root would leave the cover presenting nothing. The presenter is a temporary and is gone
    // after this line, while the sheet must stay up.
    WidgetSharePresenter().present(ideaShare());
    auto *sheet = qobject_cast<ShareSheetController *>(cover->presentedViewController());
    QVERIFY(sheet);
    QCOMPARE(sheet->excludedActivityTypes(), (QStringList {"print", "postToWeibo"}));
    QCOMPARE(sheet->request().text, ideaShare().text);
}

void TestShareSheet::excludedActivitiesAreNotOffered_data()
{
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("the usual exclusions touch none of ours")
        << QStringList {"print", "postToWeibo", "addToReadingList", "postToVimeo"}
        << QStringList {"copyToPasteboard", "saveToFile", "openInDefaultApp"};
    QTest::newRow("copy excluded") << QStringList {"copyToPasteboard"}
                                   << QStringList {"saveToFile", "openInDefaultApp"};
    // With no activity left the sheet is still built and presented, and each button lookup below
    // must give null.
    QTest::newRow("everything excluded")
        << QStringList {"copyToPasteboard", "saveToFile", "openInDefaultApp"} << QStringList {};
}

void TestShareSheet::excludedActivitiesAreNotOffered()
{
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, offered);

    ShareRequest request = ideaShare();
    request.excludedActivityTypes = excluded;
    auto *sheet = presentSheet(request);
    QCOMPARE(sheet->availableActivityTypes(), offered);
    // The list and the buttons must agree: in the "copy excluded" row the copy button is null
    // while the other two exist.
    for (const QString &type : {ShareSheetController::copyToPasteboard, ShareSheetController::saveToFile,
             ShareSheetController::openInDefaultApp}) {
        QCOMPARE(sheet->buttonForActivity(type) != nullptr, offered.contains(type));
    }
    // In the first row this is "print", which the sheet does not offer anyway; in the others it is
    // "copyToPasteboard", one of its own. Both must be refused without a completion. A row needs
    // at least one exclusion, as first() requires a list that is not empty.
    QVERIFY2(!sheet->perform(excluded.first()), "an excluded activity cannot be chosen");
    QVERIFY(m_completions.isEmpty());
}

void TestShareSheet::copyPutsPictureAndTextOnThePasteboard()
{
    auto *sheet = presentSheet(ideaShare());
    // Clicking the real button covers its connection too, which a direct perform() would bypass.
    QTest::mouseClick(sheet->buttonForActivity(ShareSheetController::copyToPasteboard), Qt::LeftButton);

    QVERIFY2(!m_root->presentedViewController(), "the sheet closes first");
    QCOMPARE(m_pasteboard->image(), picture());
    QCOMPARE(m_pasteboard->string(), QStringLiteral("Made with Tolvane\nhttps://tolvane.ai/app"));
    QCOMPARE(m_completions, QStringList {"copyToPasteboard:done"});
}

void TestShareSheet::saveWritesThePictureWhereTheUserChose()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("art.jpg"));
    // The chosen name ends in .jpg although the offered one ends in .png. The user's extension
    // decides the format, so the file read back below has to be JPEG.
    m_files->setNextFileName(path);
    auto *sheet = presentSheet(ideaShare());
    QVERIFY(sheet->perform(ShareSheetController::saveToFile));
    QCOMPARE(m_files->requests().size(), 1);
    // A picture without a recipe: the application's name and the date (tst_SaveToFile has the rest).
    const QString suggested = m_files->requests().first().suggestedName;
    // The name carries the current date, so only the start of the year and the extension can be
    // checked here.
    QVERIFY2(suggested.startsWith(QStringLiteral("Tolvane.Ai 20")) && suggested.endsWith(QStringLiteral(".png")),
        qPrintable(suggested));
    // The chooser has been asked by now, but nothing may be reported until the queue has run.
    QVERIFY(m_completions.isEmpty());

    m_fixture->queue().runDue();
    QCOMPARE(m_completions, QStringList {"saveToFile:done"});
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.read().size(), QSize(48, 32));
    // The text file takes the folder and base name of the picture: art.jpg gives art.txt.
    QFile text(folder.filePath(QStringLiteral("art.txt")));
    QVERIFY2(text.open(QIODevice::ReadOnly), "the text goes beside the picture");
    QCOMPARE(QString::fromUtf8(text.readAll()), *ideaShare().text);
}

void TestShareSheet::savingCancelledOrFailingCompletesWithoutSuccess()
{
    // Cancelling is the user's own choice, so it completes as "not done" and raises no alert.
    m_files->cancelNext();
    presentSheet(ideaShare())->perform(ShareSheetController::saveToFile);
    m_fixture->queue().runDue();
    QCOMPARE(m_completions, QStringList {"saveToFile:not done"});
    QVERIFY(m_fixture->alerts().presented().isEmpty());

    // The folder does not exist, so the write fails after a name was chosen. The completion reads
    // the same as for a cancel, but an alert naming the file comes with it.
    m_files->setNextFileName(QStringLiteral("/nonexistent-folder/art.png"));
    presentSheet(ideaShare())->perform(ShareSheetController::saveToFile);
    m_fixture->queue().runDue();
    // The entry of the cancelled save is still in the list, so the new one is read from the end.
    QCOMPARE(m_completions.last(), QStringLiteral("saveToFile:not done"));
    QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Could Not Save"));
    QVERIFY2(m_fixture->alerts().lastPresented().message.contains(QLatin1String("art.png")),
        qPrintable(m_fixture->alerts().lastPresented().message));
}

void TestShareSheet::openHandsAFileToTheDefaultApplication()
{
    presentSheet(ideaShare())->perform(ShareSheetController::openInDefaultApp);
    m_fixture->queue().runDue();
    QCOMPARE(m_opener->opened().size(), 1);
    const QUrl opened = m_opener->opened().first();
    QVERIFY(opened.isLocalFile());
    // The request holds a picture and a text, and the single file handed over must be the picture.
    QCOMPARE(QImageReader(opened.toLocalFile()).read().size(), QSize(48, 32));
    QCOMPARE(m_completions, QStringList {"openInDefaultApp:done"});
    // The file outlives the completion, since the other application still has to read it, so the
    // test removes it itself.
    QFile::remove(opened.toLocalFile());

    // Nothing on the system opens it: the user is told.
    ShareRequest text;
    text.text = QStringLiteral("a prompt");
    auto *sheet = presentSheet(text);
    // Only canOpenUrl() differs from the recording double, so this answer alone has to lead to
    // "not done" and the alert.
    struct Refuser : RecordingUrlOpener
    {
        bool canOpenUrl(const QUrl &) const override { return false; }
    };
    // The opener is swapped after the sheet was presented, so the sheet has to look it up when the
    // activity is performed, not when it is built.
    UiServices::setUrlOpener(std::make_shared<Refuser>());
    sheet->perform(ShareSheetController::openInDefaultApp);
    m_fixture->queue().runDue();
    QCOMPARE(m_completions.last(), QStringLiteral("openInDefaultApp:not done"));
    QCOMPARE(
        m_fixture->alerts().lastPresented().message, QStringLiteral("No application is available to open this item."));
}

void TestShareSheet::cancelCompletesWithNoActivity()
{
    auto *sheet = presentSheet(ideaShare());
    // The cancel button belongs to no activity, so it is found by its object name, which the sheet
    // must keep.
    QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("shareCancel")), Qt::LeftButton);
    QVERIFY(!m_root->presentedViewController());
    QCOMPARE(m_completions, QStringList {"none:not done"});
    // Counting writes also catches one that would put empty content on the pasteboard.
    QCOMPARE(m_pasteboard->writeCount(), 0);
}

QTEST_MAIN(TestShareSheet)
#include "tst_ShareSheet.moc"
