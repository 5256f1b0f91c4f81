/*
 * Checks which folder and file name the save and open dialogs start with. The naming rows call
 * ShareItemWriter directly with a fixed date, so no dialog takes part in them. The dialog tests
 * call DialogFileChooser and then inspect the QFileDialog they find on the screen. Before either
 * kind, initTestCase() points HOME at a temporary folder shared by the whole run, so each dialog
 * test first puts the Pictures folder into a known state, and cleanup() closes what was left open.
 */
#include "platform/ui/DialogFileChooser.h"
#include "platform/ui/ShareItemWriter.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Single-digit month, day, hour and minute show the zero padding: the rows expect 2026-01-05
// 09.07, with the seconds dropped and a dot in place of the colon.
const QDateTime when(QDate(2026, 1, 5), QTime(9, 7, 3));

ShareRequest pictureWithPrompt(const QString &parameters)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A null string, as in the "no recipe" row, leaves the image without the key; an empty but
    // non-null one would still be passed to setText().
    if (!parameters.isNull())
        image.setText(QStringLiteral("parameters"), parameters);
    ShareRequest request;
    request.image = image;
    return request;
}

QFileDialog *openDialog()
{
    // Hidden dialogs are skipped because a rejected one stays a top-level widget until its
    // deferred delete has run.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Save to File and the picture chooser: where the dialog opens and what name it offers.
class TestSaveToFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void nameComesFromThePromptAndTheDate_data();
    void nameComesFromThePromptAndTheDate();

    void saveDialogOpensInThePicturesFolder();
    void pictureChooserOpensWithoutAFileName_data();
    void pictureChooserOpensWithoutAFileName();

private:
    // HOME and the working folder point into this directory for the whole run; it is removed
    // together with the test object.
    QTemporaryDir m_home;
};

void TestSaveToFile::initTestCase()
{
    // A home without a Pictures folder (nor Documents), as a fresh account has, and a working
    // folder elsewhere, which the dialogs must not fall back to.
    QVERIFY(m_home.isValid());
    // On Unix, Qt takes the home folder from HOME and the user's folder settings from
    // XDG_CONFIG_HOME, so both are redirected before a dialog opens. Otherwise the real account's
    // Pictures folder could leak into the results.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("elsewhere")));
    QVERIFY(QDir::setCurrent(m_home.filePath(QStringLiteral("elsewhere"))));
}

void TestSaveToFile::cleanup()
{
    // Each reject() hides one dialog, so openDialog() moves on to the next and the loop ends. The
    // deferred deletes are sent by hand, so that a closed dialog does not linger into the next
    // test.
    while (QFileDialog *dialog = openDialog()) {
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestSaveToFile::nameComesFromThePromptAndTheDate_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("name");

    // The leading newline puts the settings on a second line, and the suggested name has to stop
    // before it.
    const QString recipe = QStringLiteral("\nSteps: 30, Sampler: Euler a, CFG scale: 7, Seed: 1234, Size: 512x512");
    QTest::newRow("prompt of the recipe")
        << QStringLiteral("a lighthouse on a cliff at night") + recipe
        << "a lighthouse on a cliff at night 2026-01-05 09.07.png";
    // Refused characters turn into gaps, and a run of gaps shrinks to one space: the part from
    // "sky" to "50%" becomes "sky 50%", with the percent sign kept.
    QTest::newRow("characters file systems refuse")
        << QStringLiteral("fox/wolf: \"red\" <sky> | 50% *glow*? \\ back") + recipe
        << "fox wolf red sky 50% glow back 2026-01-05 09.07.png";
    QTest::newRow("leading dots would hide the file") << QStringLiteral("...and a moon") + recipe
                                                      << "and a moon 2026-01-05 09.07.png";
    QTest::newRow("japanese and emoji kept") << QStringLiteral("雪の中の狐 \U0001F98A") + recipe
                                            << "雪の中の狐 \U0001F98A 2026-01-05 09.07.png";
    // The kept text is 59 characters long and would be 63 with " sea", so the row holds for a
    // limit from 59 to 62. No partial word remains before the date.
    QTest::newRow("long prompt cut at a word")
        << QStringLiteral("an old stone lighthouse on a windswept cliff above a stormy sea at night, "
                          "volumetric light, oil painting")
            + recipe
        << "an old stone lighthouse on a windswept cliff above a stormy 2026-01-05 09.07.png";
    QTest::newRow("control characters and tabs") << QStringLiteral("a\tred\x01 fox") + recipe
                                                 << "a red fox 2026-01-05 09.07.png";
    QTest::newRow("no recipe") << QString() << "Tolvane.Ai 2026-01-05 09.07.png";
    // Nothing is left of this prompt once the slashes and dots are gone, so the name falls back to
    // the same application name as without a recipe.
    QTest::newRow("only characters that are refused") << QStringLiteral("/// ...") + recipe
                                                      << "Tolvane.Ai 2026-01-05 09.07.png";
}

void TestSaveToFile::nameComesFromThePromptAndTheDate()
{
    QFETCH(QString, parameters);
    QFETCH(QString, name);
    QCOMPARE(ShareItemWriter::suggestedFileName(pictureWithPrompt(parameters), when), name);
}

void TestSaveToFile::saveDialogOpensInThePicturesFolder()
{
    const QString pictures = m_home.filePath(QStringLiteral("Pictures"));
    // The save dialog must open in Pictures even though the folder was just removed, whereas the
    // open dialog further down falls back to home in that case.
    QDir(pictures).removeRecursively();
    DialogFileChooser chooser;
    // The call has to return while the dialog is still open, because the checks below run after it
    // and cleanup() does the closing.
    chooser.chooseFileToSave(nullptr, QStringLiteral("Save"), QStringLiteral("a red fox 2026-01-05 09.07.png"),
        QStringLiteral("PNG image (*.png)"), nullptr, {});
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->directory().absolutePath(), pictures);
    // selectedFiles() gives absolute paths, so the folder and the offered name are checked
    // together.
    QCOMPARE(dialog->selectedFiles(), QStringList {QDir(pictures).filePath("a red fox 2026-01-05 09.07.png")});
}

void TestSaveToFile::pictureChooserOpensWithoutAFileName_data()
{
    QTest::addColumn<bool>("hasPictures");
    QTest::newRow("no Pictures folder: home") << false;
    QTest::newRow("Pictures folder") << true;
}

void TestSaveToFile::pictureChooserOpensWithoutAFileName()
{
    QFETCH(bool, hasPictures);
    const QString pictures = m_home.filePath(QStringLiteral("Pictures"));
    QDir(pictures).removeRecursively();
    if (hasPictures)
        QVERIFY(QDir().mkpath(pictures));

    DialogFileChooser chooser;
    chooser.chooseFileToOpen(nullptr, QStringLiteral("Choose a Picture"), QStringLiteral("Pictures (*.png)"),
        nullptr, {});
    QFileDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->directory().absolutePath(), hasPictures ? pictures : QDir(m_home.path()).absolutePath());
    // This is the object name Qt gives the name field of its own widget dialog; a native dialog
    // has no such child. A folder handed over as if it were a file would leave its name in this
    // field.
    auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(fileName);
    QCOMPARE(fileName->text(), QString());
}

QTEST_MAIN(TestSaveToFile)
#include "tst_SaveToFile.moc"
