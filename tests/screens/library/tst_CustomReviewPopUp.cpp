#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/CustomReviewPopUpViewController.h"
#include "shell/theme/AppColor.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

class tst_CustomReviewPopUp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<ManualMainQueue> m_queue;
    std::shared_ptr<RecordingUrlOpener> m_opener;
    std::unique_ptr<Window> m_window;
    QPointer<ViewController> m_root;

    void useReviewAddress(const QUrl &address)
    {
        DeploymentConfig config;
        config.dataDir = m_data.path();
        config.writeReviewUrl = address;
        DeploymentConfig::setCurrent(config);
    }

    QPointer<CustomReviewPopUpViewController> presentPopUp()
    {
        auto *popUp = AppStoryboard(AppStoryboard::main).instantiate<CustomReviewPopUpViewController>();
        m_root->present(popUp, false);
        return popUp;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        ViewAnimation::setAnimationsEnabled(false);
    }

    void init()
    {
        useReviewAddress(QUrl(QStringLiteral("https://store.tolvane.test/app/review")));
        QFile::remove(m_data.filePath(QStringLiteral("Preferences.plist")));
        m_preferences
            = std::make_shared<PreferencesStore>(m_data.filePath(QStringLiteral("Preferences.plist")));
        PreferencesStore::setStandard(m_preferences);
        m_queue = std::make_shared<ManualMainQueue>();
        MainQueue::setShared(m_queue);
        m_opener = std::make_shared<RecordingUrlOpener>();
        UiServices::setUrlOpener(m_opener);
        Helper::shared().isNewSessionComplete = false;
        m_window = std::make_unique<Window>();
        m_root = new ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
    }

    void cleanup()
    {
        m_window.reset();
        MainQueue::setShared(nullptr);
        UiServices::setUrlOpener(nullptr);
        PreferencesStore::setStandard(nullptr);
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
        const QString shown = QTextDocumentFragment::fromHtml(popUp->descriptionLabel->text()).toPlainText();
        QCOMPARE(shown, CustomReviewPopUpViewController::descriptionText);
        QVERIFY(popUp->descriptionLabel->alignment().testFlag(Qt::AlignHCenter));

        const QColor text = AppColor::color(AppColor::appTextWhiteColor, popUp.data());
        for (QLabel *label : {popUp->titleLabel, popUp->descriptionLabel, popUp->rateRequestLabel})
            QCOMPARE(label->palette().color(QPalette::WindowText), text);
        // The card sits inside the window, centred.
        const QRect card = popUp->containerPopUpView->geometry();
        QVERIFY(popUp->rect().contains(card));
        QVERIFY(qAbs(card.center().x() - popUp->rect().center().x()) <= 1);
    }

    void rateNowOpensTheStoreAndClosesShortlyAfter()
    {
        const auto popUp = presentPopUp();
        QTest::mouseClick(popUp->rateNowButton, Qt::LeftButton);
        m_queue->runDue();
        QCOMPARE(
            m_opener->opened(), QList<QUrl> {QUrl(QStringLiteral("https://store.tolvane.test/app/review"))});
        PreferencesStore reread(m_preferences->filePath());
        QCOMPARE(reread.value(PreferenceKeys::isReviewCompleteWithSessionOfApp), QVariant(true));

        m_queue->advance(0.05);
        QCOMPARE(m_root->presentedViewController(), popUp.data());
        m_queue->advance(0.05);
        QVERIFY(!m_root->presentedViewController());
        QVERIFY(!Helper::shared().isNewSessionComplete);
    }

    void rateNowStaysWhenTheStoreCannotOpen_data()
    {
        QTest::addColumn<QUrl>("address");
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
        m_queue->advance(1.0);

        QVERIFY(m_opener->opened().isEmpty());
        QCOMPARE(m_root->presentedViewController(), popUp.data());
        QVERIFY(!m_preferences->value(PreferenceKeys::isReviewCompleteWithSessionOfApp).isValid());
    }

    void dismissCountsTheSessionAndCloses()
    {
        const auto popUp = presentPopUp();
        QTest::mouseClick(popUp->closeButton, Qt::LeftButton);
        QVERIFY(Helper::shared().isNewSessionComplete);
        QVERIFY(!m_root->presentedViewController());
        QVERIFY(m_opener->opened().isEmpty());
        QVERIFY(!m_preferences->value(PreferenceKeys::isReviewCompleteWithSessionOfApp).isValid());
    }
};

QTEST_MAIN(tst_CustomReviewPopUp)
#include "tst_CustomReviewPopUp.moc"
