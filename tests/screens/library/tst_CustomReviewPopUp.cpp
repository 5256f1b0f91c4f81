/*
 * Presents the review pop-up on a plain root controller, clicks its buttons and checks what
 * follows: the address opened, the stored preference, the session flag and whether the pop-up is
 * still presented. `init` builds a new fixture, installs an opener that records addresses and
 * shows the root. Delayed work runs when a test advances the fixture's queue, so the timing checks
 * do not depend on real time.
 */
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/UiServices.h"
#include "screens/library/CustomReviewPopUpViewController.h"
#include "shell/theme/AppColor.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

class tst_CustomReviewPopUp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // Shared with `UiServices`, so a test can read here what the pop-up asked to open.
    std::shared_ptr<RecordingUrlOpener> m_opener;
    QPointer<ViewController> m_root;

    // Call it before `presentPopUp`, as both callers do, so that the pop-up starts with the
    // address under test.
    void useReviewAddress(const QUrl &address)
    {
        m_fixture->configure([&address](DeploymentConfig &config) { config.writeReviewUrl = address; });
    }

    QPointer<CustomReviewPopUpViewController> presentPopUp()
    {
        auto *popUp = AppStoryboard(AppStoryboard::main).instantiate<CustomReviewPopUpViewController>();
        m_root->present(popUp, false);
        return popUp;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        useReviewAddress(QUrl(QStringLiteral("https://store.tolvane.test/app/review")));
        m_opener = std::make_shared<RecordingUrlOpener>();
        UiServices::setUrlOpener(m_opener);
        // `Helper::shared()` outlives a single test, and the dismiss test sets this flag to true,
        // so it is reset before and after each test.
        Helper::shared().isNewSessionComplete = false;
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        m_fixture.reset();
        UiServices::setUrlOpener(nullptr);
        Helper::shared().isNewSessionComplete = false;
    }

    void showsItsPanel()
    {
        const auto popUp = presentPopUp();
        QVERIFY(popUp->reviewPopUpView->isVisible());
        QVERIFY(popUp->containerPopUpView->isVisible());
        QCOMPARE(CustomReviewPopUpViewController::descriptionText,
            QStringLiteral(
                "This app was made by a couple of regular\nguys doing our best to give you the best\nAi "
                "experience "));
        // The label's text is read as HTML and turned back to plain text, so the comparison covers
        // the words and the line break but not the markup.
        const QString shown = QTextDocumentFragment::fromHtml(popUp->descriptionLabel->text()).toPlainText();
        QCOMPARE(shown, CustomReviewPopUpViewController::descriptionText);
        QVERIFY(popUp->descriptionLabel->alignment().testFlag(Qt::AlignHCenter));

        const QColor text = AppColor::color(AppColor::appTextWhiteColor, popUp.data());
        for (QLabel *label : {popUp->titleLabel, popUp->descriptionLabel, popUp->rateRequestLabel})
            QCOMPARE(label->palette().color(QPalette::WindowText), text);
        // The card sits inside the window, centred.
        const QRect card = popUp->containerPopUpView->geometry();
        QVERIFY(popUp->rect().contains(card));
        // Integer centres are rounded, so one pixel of difference is allowed: a rectangle from 0
        // with width 390 has its centre at (0 + 389) / 2 = 194.
        QVERIFY(qAbs(card.center().x() - popUp->rect().center().x()) <= 1);
    }

    void rateNowOpensTheStoreAndClosesShortlyAfter()
    {
        const auto popUp = presentPopUp();
        QTest::mouseClick(popUp->rateNowButton, Qt::LeftButton);
        m_fixture->queue().runDue();
        QCOMPARE(
            m_opener->opened(), QList<QUrl> {QUrl(QStringLiteral("https://store.tolvane.test/app/review"))});
        // A second store opened on the same file shows that the value has reached the disk and is
        // not merely held in memory.
        PreferencesStore reread(PreferencesStore::standard().filePath());
        QCOMPARE(reread.value(PreferenceKeys::isReviewCompleteWithSessionOfApp), QVariant(true));

        // The pop-up is still up after 0.05 and gone after 0.05 more, so its closing delay is
        // longer than the first step and ends within 0.1.
        m_fixture->queue().advance(0.05);
        QCOMPARE(m_root->presentedViewController(), popUp.data());
        m_fixture->queue().advance(0.05);
        QVERIFY(!m_root->presentedViewController());
        // Rating leaves the session flag alone; dismissing is what sets it.
        QVERIFY(!Helper::shared().isNewSessionComplete);
    }

    void rateNowStaysWhenTheStoreCannotOpen_data()
    {
        QTest::addColumn<QUrl>("address");
        // True makes the opener turn down an address that is otherwise well formed; the other two
        // rows fail because of the address itself.
        QTest::addColumn<bool>("refused");
        QTest::newRow("no address") << QUrl() << false;
        QTest::newRow("not a URL") << QUrl(QStringLiteral("not a url")) << false;
        QTest::newRow("nothing can open it")
            << QUrl(QStringLiteral("https://store.tolvane.test/app/review")) << true;
    }

    void rateNowStaysWhenTheStoreCannotOpen()
    {
        QFETCH(QUrl, address);
        QFETCH(bool, refused);
        useReviewAddress(address);
        if (refused)
            m_opener->refuse(address);
        const auto popUp = presentPopUp();
        QTest::mouseClick(popUp->rateNowButton, Qt::LeftButton);
        // Ten times the 0.1 within which a successful tap closes the pop-up, so one that is still
        // up is staying and not just late.
        m_fixture->queue().advance(1.0);

        QVERIFY(m_opener->opened().isEmpty());
        QCOMPARE(m_root->presentedViewController(), popUp.data());
        // An invalid value means the key is absent, which a stored false would not be.
        QVERIFY(!PreferencesStore::standard().value(PreferenceKeys::isReviewCompleteWithSessionOfApp).isValid());
    }

    void dismissCountsTheSessionAndCloses()
    {
        const auto popUp = presentPopUp();
        QTest::mouseClick(popUp->closeButton, Qt::LeftButton);
        // The queue is not advanced here: dismissing sets the flag and closes within the click
        // itself.
        QVERIFY(Helper::shared().isNewSessionComplete);
        QVERIFY(!m_root->presentedViewController());
        QVERIFY(m_opener->opened().isEmpty());
        QVERIFY(!PreferencesStore::standard().value(PreferenceKeys::isReviewCompleteWithSessionOfApp).isValid());
    }
};

QTEST_MAIN(tst_CustomReviewPopUp)
#include "tst_CustomReviewPopUp.moc"
