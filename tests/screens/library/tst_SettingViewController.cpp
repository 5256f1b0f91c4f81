/*
 * Checks the settings screen: its rows, the theme switch, the documents, the support mail in its
 * several ways, the photo access row and the width on large windows. init() installs recording
 * fakes for mail, links and device details, and openSettings() pushes the screen and waits until
 * its rows can be clicked. Cases find a row through place(), tap it and then read the navigation
 * stack, the fakes or the recorded alerts. Configuration, stored values and window size are set
 * before openSettings() where the screen has to start from them.
 */
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/DocumentView.h"
#include "platform/ui/FixedDeviceInfo.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ScriptedMailComposer.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/SettingTableCell.h"
#include "screens/library/SettingViewController.h"
#include "screens/library/WebViewController.h"
#include "shell/widgets/CustomSwitch.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

// Registered so that these types can be columns of the test data and be read back with QFETCH.
Q_DECLARE_METATYPE(SettingType)
Q_DECLARE_METATYPE(MailComposeResult)
Q_DECLARE_METATYPE(UserInterfaceStyle)

class tst_SettingViewController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    std::shared_ptr<ScriptedMailComposer> m_mail;
    std::shared_ptr<RecordingUrlOpener> m_opener;
    QPointer<NavigationController> m_navigation;
    // Null until openSettings() has run. cell(), tapRow() and place() all read it, so they may
    // only be called after that.
    QPointer<SettingViewController> m_settings;

    // The settings as the projects screen opens them: by name from "Main", pushed.
    void openSettings()
    {
        // Looked up by its name, which yields the base class. The cast below proves that the name
        // leads to the right screen.
        ViewController *screen
            = AppStoryboard(AppStoryboard::main).instantiate(QStringLiteral("SettingViewController"));
        m_settings = qobject_cast<SettingViewController *>(screen);
        QVERIFY(m_settings);
        // Pushed without animation, so that the screen is on top when the next line looks.
        m_navigation->pushViewController(m_settings, false);
        QCOMPARE(m_navigation->topViewController(), m_settings.data());
        // The cells come into being with the layout. It is forced here so that the cases need not
        // wait for a paint.
        m_settings->layoutIfNeeded();
        m_settings->settingTableView->layoutSubviewsNow();
        // Every row is in sight on a phone-sized window.
        QTRY_VERIFY(cell(4, 0) && cell(4, 0)->isVisible());
    }

    // Takes the section first, while IndexPath takes the row first. If the table has no cell for
    // the place, the cast passes the null on, so callers have to check it.
    SettingTableCell *cell(int section, int row) const
    {
        return qobject_cast<SettingTableCell *>(
            m_settings->settingTableView->cellForRow(IndexPath::forRow(row, section)));
    }

    void tapRow(int section, int row)
    {
        SettingTableCell *target = cell(section, row);
        QVERIFY(target);
        // Clicks a third of the way across and half way down, for example at (100, 30) in a cell
        // of 300 by 61, so that the row is hit and not a control at its right end.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 2));
    }

    // Where the row of a type is.
    std::pair<int, int> place(SettingType type) const
    {
        // Searches the screen's own list, so cases keep working when rows move. The theme is found
        // at {0, 0} and the terms at {3, 1}; a type that is not listed gives {-1, -1}.
        for (int section = 0; section < m_settings->settings.size(); ++section) {
            const int row = int(m_settings->settings.at(section).indexOf(type));
            if (row >= 0)
                return {section, row};
        }
        return {-1, -1};
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        // The address is made up for the tests. The mail cases expect to find it as the recipient.
        m_fixture->configure(
            [](DeploymentConfig &config) { config.supportEmail = QStringLiteral("help@tolvane.test"); });
        m_mail = std::make_shared<ScriptedMailComposer>();
        UiServices::setMailComposer(m_mail);
        m_opener = std::make_shared<RecordingUrlOpener>();
        UiServices::setUrlOpener(m_opener);
        // Fixed details, because they are written into the mail's body and the tests compare that
        // text to the letter.
        UiServices::setDeviceInfo(
            std::make_shared<FixedDeviceInfo>(QStringLiteral("Ada's phone"), QStringLiteral("Linux")));
        // Shown inside a navigation container. This plain controller is the one that remains when
        // the settings are left.
        m_fixture->show(new ViewController, true);
        m_navigation = m_fixture->navigation();
    }

    void cleanup()
    {
        // The screens go before their services, so nothing being torn down loses its fake half
        // way.
        m_fixture.reset();
        UiServices::setMailComposer(nullptr);
        UiServices::setUrlOpener(nullptr);
        UiServices::setDeviceInfo(nullptr);
    }

    // One row of data for each row of the table. A row alone in its section has all four corners
    // rounded and no line; in a pair the first has the top corners and the line, the second the
    // bottom corners and no line.
    void listsTheRowsInTheirSections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("corners");
        QTest::addColumn<bool>("lineHidden");
        QTest::addColumn<bool>("switchShown");
        // The corners are bit flags, so the two halves can be joined with | for a row that stands
        // alone.
        const int top = ViewLayer::topLeft | ViewLayer::topRight;
        const int bottom = ViewLayer::bottomLeft | ViewLayer::bottomRight;
        QTest::newRow("theme: alone, with the switch")
            << 0 << 0 << "Dark Theme" << (top | bottom) << true << true;
        QTest::newRow("photo access: alone")
            << 1 << 0 << "Photo Library Access" << (top | bottom) << true << false;
        QTest::newRow("email: alone") << 2 << 0 << "Email Support" << (top | bottom) << true << false;
        QTest::newRow("privacy: top of two, line under")
            << 3 << 0 << "Privacy Policy" << top << false << false;
        QTest::newRow("terms: bottom of two") << 3 << 1 << "Terms of Service" << bottom << true << false;
        QTest::newRow("guide: alone")
            << 4 << 0 << "How to Create the Perfect Prompt" << (top | bottom) << true << false;
    }

    void listsTheRowsInTheirSections()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(int, corners);
        QFETCH(bool, lineHidden);
        QFETCH(bool, switchShown);
        openSettings();

        // The four rows of the list in three sections, the theme and the photo access before them.
        const QList<QList<SettingType>> expected {{SettingType::darkLightTheme}, {SettingType::photoAccess},
            {SettingType::emialSupport}, {SettingType::privacy, SettingType::terms},
            {SettingType::howToCreateThePerfectPrompt}};
        // Compares the whole list, so an added, removed or moved row fails here even if the row
        // under test is in place.
        QCOMPARE(m_settings->settings, expected);
        TableView *table = m_settings->settingTableView;
        QCOMPARE(table->numberOfSections(), 5);
        QCOMPARE(table->heightForRow(IndexPath::forRow(row, section)), 61);
        QCOMPARE(table->heightForHeader(section), 10);

        SettingTableCell *shown = cell(section, row);
        QVERIFY(shown);
        QCOMPARE(shown->titleLabel->text(), title);
        QCOMPARE(shown->setting, expected.at(section).at(row));
        QCOMPARE(int(shown->roundedCorners()), corners);
        QCOMPARE(shown->bottomBodderLineView->isHidden(), lineHidden);
        QCOMPARE(shown->switcher->isVisible(), switchShown);
        // The height the table announces and the height the cell really got are checked apart,
        // since the layout could still differ from the answer.
        QCOMPARE(shown->height(), 61);
    }

    // The stored theme is 0 for dark and 1 for light, and the switch is on for dark. In the first
    // row 0 gives a switch that is on, and one toggle stores 1.
    void theSwitchStoresTheThemeAndTheScreenFollows_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("afterToggle");
        QTest::addColumn<UserInterfaceStyle>("styleAfter");
        QTest::newRow("dark: on, switched off stores light")
            << QVariant(0) << true << 1 << UserInterfaceStyle::Light;
        QTest::newRow("light: off, switched on stores dark")
            << QVariant(1) << false << 0 << UserInterfaceStyle::Dark;
        // Until the user chooses, the desktop's preference counts; here it says nothing: dark.
        QTest::newRow("nothing stored reads as dark")
            << QVariant() << true << 1 << UserInterfaceStyle::Light;
    }

    void theSwitchStoresTheThemeAndTheScreenFollows()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, switchOn);
        QFETCH(int, afterToggle);
        QFETCH(UserInterfaceStyle, styleAfter);
        // Stored before the screen opens, which reads it to set the switch and its own style. The
        // empty QVariant of the last row stands for no choice made.
        PreferencesStore::standard().setValue(PreferenceKeys::selectedTheme, stored);
        openSettings();
        const UserInterfaceStyle styleBefore
            = switchOn ? UserInterfaceStyle::Dark : UserInterfaceStyle::Light;
        QCOMPARE(m_settings->overrideUserInterfaceStyle(), styleBefore);

        const auto [section, row] = place(SettingType::darkLightTheme);
        CustomSwitch *switcher = cell(section, row)->switcher;
        QCOMPARE(switcher->isOn(), switchOn);
        // The spy is attached before the press, as a signal sent earlier would be lost to it.
        QSignalSpy changed(switcher, &CustomSwitch::valueChanged);
        QTest::mousePress(switcher, Qt::LeftButton, {}, switcher->rect().center());
        QTest::mouseRelease(switcher, Qt::LeftButton, {}, switcher->rect().center());
        // Waits for the signal instead of reading the store right after the release, since the
        // switch need not report within the mouse event.
        QTRY_COMPARE(changed.count(), 1);

        // Written to the file at once: a new store on the same file reads it.
        PreferencesStore reread(PreferencesStore::standard().filePath());
        // Reading through the existing store would not do, as it could answer from memory.
        QCOMPARE(reread.value(PreferenceKeys::selectedTheme), QVariant(afterToggle));
        QCOMPARE(m_settings->overrideUserInterfaceStyle(), styleAfter);
        // Selecting the theme row itself does nothing.
        tapRow(section, row);
        QCOMPARE(m_navigation->topViewController(), m_settings.data());
        QVERIFY(!m_settings->presentedViewController());
    }

    void eachDocumentOpensOnItsOwnPage_data()
    {
        QTest::addColumn<SettingType>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("privacy") << SettingType::privacy << "Privacy Policy"
                                 << "PRIVACYNOTICE_AIAPP.pdf";
        QTest::newRow("terms") << SettingType::terms << "Terms of Service"
                               << "END_USER_LICENSE_AGREEMENT.pdf";
        QTest::newRow("guide") << SettingType::howToCreateThePerfectPrompt
                               << "How to Create the Perfect Prompt"
                               << "HowToCreateThePerfectPrompt.pdf";
    }

    void eachDocumentOpensOnItsOwnPage()
    {
        QFETCH(SettingType, type);
        QFETCH(QString, title);
        QFETCH(QString, file);
        openSettings();
        // place() looks into the opened screen, so it can only be asked after openSettings().
        const auto [section, row] = place(type);
        tapRow(section, row);

        auto *document = qobject_cast<WebViewController *>(m_navigation->topViewController());
        QVERIFY(document);
        QCOMPARE(document->settingType, type);
        QCOMPARE(document->titleLabel->text(), title);
        // The slash makes the whole file name count, so a longer name with the same ending does
        // not pass.
        QVERIFY(document->policyWebView->filePath().endsWith(QLatin1Char('/') + file));
        // A path alone proves little; a page count above 0 shows that the document was really
        // read.
        QVERIFY(document->policyWebView->pageCount() > 0);

        // Back returns to the settings, which stay as they were.
        QTest::mouseClick(document->backButton, Qt::LeftButton);
        QCOMPARE(m_navigation->topViewController(), m_settings.data());
    }

    // Only a mail that was sent is confirmed. The other three results close the composer without a
    // word.
    void theFeedbackMailGoesToSupport_data()
    {
        QTest::addColumn<MailComposeResult>("result");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("sent: confirmed") << MailComposeResult::Sent << true;
        QTest::newRow("cancelled: nothing") << MailComposeResult::Cancelled << false;
        QTest::newRow("saved: nothing") << MailComposeResult::Saved << false;
        QTest::newRow("failed: nothing") << MailComposeResult::Failed << false;
    }

    void theFeedbackMailGoesToSupport()
    {
        QFETCH(MailComposeResult, result);
        QFETCH(bool, confirmed);
        openSettings();
        // Set before the tap, because the scripted composer finishes the next mail with it.
        m_mail->finishNextWith(result);
        const auto [section, row] = place(SettingType::emialSupport);
        tapRow(section, row);

        QCOMPARE(m_mail->requests().size(), 1);
        const MailComposeRequest request = m_mail->requests().first();
        QCOMPARE(request.recipients, QStringList {QStringLiteral("help@tolvane.test")});
        QCOMPARE(request.subject, QStringLiteral("Feedback for Tolvane.Ai"));
        QCOMPARE(request.body, QStringLiteral("\n\n\nDevice Name: Ada's phone \n System Name: Linux"));
        // Nothing is said until the composer has closed.
        QCOMPARE(m_fixture->alerts().presented().size(), 0);

        // The composer's result comes back through the queue, so the alert can only appear after
        // this step.
        m_fixture->queue().runDue();
        // Three of the four data rows end here, having shown that even with the queue run no alert
        // comes.
        if (!confirmed) {
            QCOMPARE(m_fixture->alerts().presented().size(), 0);
            return;
        }
        QCOMPARE(m_fixture->alerts().presented().size(), 1);
        const AlertRequest alert = m_fixture->alerts().lastPresented();
        // The texts are compared letter by letter, so a change to the screen's wording has to be
        // made here too.
        QCOMPARE(alert.title, QStringLiteral("Messsage sent"));
        QCOMPARE(alert.message, QStringLiteral("Your messsage has been sent"));
        QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert), QStringList {QStringLiteral("ok")});
    }

    void withoutAMailServerTheDesktopMailClientGetsTheMessage()
    {
        // The application's own composer, with no mail server configured.
        UiServices::setMailComposer(nullptr);
        // With the scripted composer withdrawn above, the application chooses the way itself, and
        // without a mail server that is a mailto link.
        openSettings();
        const auto [section, row] = place(SettingType::emialSupport);
        tapRow(section, row);
        m_fixture->queue().runDue();

        // The link goes to the recording opener, so no mail client starts on the machine running
        // the tests.
        QCOMPARE(m_opener->opened().size(), 1);
        const QUrl link = m_opener->opened().first();
        QCOMPARE(link.scheme(), QStringLiteral("mailto"));
        QCOMPARE(link.path(), QStringLiteral("help@tolvane.test"));
        const QUrlQuery fields(link);
        // Fully decoded, because the spaces and line breaks of the text travel as percent escapes
        // in the link.
        QCOMPARE(fields.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QStringLiteral("Feedback for Tolvane.Ai"));
        // The same body as in the composer, but each \n has become \r\n, the form in which a
        // mailto link carries line breaks.
        QCOMPARE(fields.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("\r\n\r\n\r\nDevice Name: Ada's phone \r\n System Name: Linux"));
        // Handing over a link does not tell whether the mail was sent, and no confirmation is
        // shown.
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
        QVERIFY(!m_settings->presentedViewController());
    }

    void withoutAnyMailClientTheRowGivesTheAddress()
    {
        UiServices::setMailComposer(nullptr);
        openSettings();
        // Now the link is refused as well, so the last way left is an alert that names the address
        // for the user to copy.
        m_opener->refuseEverything();
        const auto [section, row] = place(SettingType::emialSupport);
        tapRow(section, row);
        m_fixture->queue().runDue();

        QCOMPARE(m_fixture->alerts().presented().size(), 1);
        const AlertRequest alert = m_fixture->alerts().lastPresented();
        QCOMPARE(alert.title, QStringLiteral("Email Support"));
        QVERIFY2(alert.message.contains(QStringLiteral("help@tolvane.test")), qPrintable(alert.message));
    }

    void thePhotoAccessRowOpensTheApplicationsPhotoPage()
    {
        openSettings();
        const auto [section, row] = place(SettingType::photoAccess);
        tapRow(section, row);
        // The row goes through the URL opener's own call for settings, which the fake counts apart
        // from opened links.
        QCOMPARE(m_opener->settingsOpenedCount(), 1);
    }

    void withAMailServerTheComposerOpensFilledIn()
    {
        // A mail server in the configuration is what makes the composer open inside the
        // application. Nothing has to listen at that address, as the message is cancelled and
        // never sent. The support address from init() stays in force.
        m_fixture->configure([](DeploymentConfig &config) {
            config.smtpUrl = QUrl(QStringLiteral("smtp://127.0.0.1:2525"));
            config.mailFrom = QStringLiteral("ada@tolvane.test");
        });
        UiServices::setMailComposer(nullptr);
        openSettings();
        const auto [section, row] = place(SettingType::emialSupport);
        tapRow(section, row);

        // Presented over the settings and not pushed, so it is looked for there and not in the
        // navigation stack.
        auto *composer = qobject_cast<MailComposeController *>(m_settings->presentedViewController());
        QVERIFY(composer);
        QCOMPARE(composer->recipientsField()->text(), QStringLiteral("help@tolvane.test"));
        QCOMPARE(composer->subjectField()->text(), QStringLiteral("Feedback for Tolvane.Ai"));
        QVERIFY(composer->bodyField()->toPlainText().contains(QStringLiteral("Device Name: Ada's phone")));

        // Cancelling an untouched message closes the composer and says nothing.
        QTest::mouseClick(composer->cancelButton(), Qt::LeftButton);
        m_fixture->queue().runDue();
        QVERIFY(!m_settings->presentedViewController());
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
    }

    // On a desktop window the rows keep a readable width in the middle instead of running from
    // edge to edge; on a phone they fill the width as before.
    void theRowsKeepAReadableWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("phone") << QSize(390, 844);
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    void theRowsKeepAReadableWidth()
    {
        QFETCH(QSize, window);
        // Resized before the screen opens, so that its first layout already works with the width
        // under test.
        m_fixture->window()->resize(window);
        openSettings();
        SettingTableCell *row = cell(0, 0);
        QVERIFY(row);
        // Waits, because the width may settle only after the resize has gone through the event
        // loop.
        QTRY_VERIFY(row->width() <= int(AdaptiveColumns::readableWidth));
        // Brought into the window's coordinates, since the row's own position counts from its
        // parent.
        const QRect shown(row->mapTo(m_fixture->window(), QPoint(0, 0)), row->size());
        const int leftRoom = shown.left();
        // QRect::right() is the last column inside the rectangle, hence the extra 1. A row of
        // width 350 at x 20 in a window of 390 has its right at 369, and 390 - 369 - 1 leaves 20.
        const int rightRoom = m_fixture->window()->width() - shown.right() - 1;
        // Two pixels of difference are allowed, because an odd remainder cannot be split evenly.
        QVERIFY2(qAbs(leftRoom - rightRoom) <= 2, qPrintable(QStringLiteral("%1 | %2").arg(leftRoom).arg(rightRoom)));
        // A window narrower than the limit has to be filled but for 40 in all, so at 390 the row
        // must be at least 350 wide.
        if (window.width() < AdaptiveColumns::readableWidth)
            QVERIFY(row->width() >= window.width() - 40);
    }

    void backLeavesTheSettings()
    {
        openSettings();
        QTest::mouseClick(m_settings->backButton, Qt::LeftButton);
        // The one controller left is the plain root from init().
        QCOMPARE(m_navigation->viewControllers().size(), 1);
    }
};

QTEST_MAIN(tst_SettingViewController)
#include "tst_SettingViewController.moc"
