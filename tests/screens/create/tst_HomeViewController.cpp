/*
 * Clicks the create and save buttons of a HomeViewController and checks what comes out at its
 * edges: the request that reaches a scripted HTTP server, the alerts shown and the pictures handed
 * to a fake photo library. init() builds these anew for each test or data row, and cleanup() takes
 * them down. Delays run on the fixture's queue, which the tests move on by hand, while HTTP
 * traffic needs the real event loop, so the sending test uses both.
 */
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"
#include "screens/create/HomeViewController.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class tst_HomeViewController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createWithoutTextAsksForText_data();
    void createWithoutTextAsksForText();
    void createSendsPromptAndStyleAfterADelay();
    void saveWithoutPictureSaysSo();
    void saveReportsTheLibrarysAnswer_data();
    void saveReportsTheLibrarysAnswer();

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::shared_ptr<FakePhotoLibrary> m_photos;
    HomeViewController *m_screen = nullptr;
};

void tst_HomeViewController::init()
{
    // The screen is made last, so the service settings and the fake library are in place before
    // its constructor runs. The server must exist before the settings are filled in, because the
    // lambda asks it for its address.
    m_fixture = std::make_unique<ScreenFixture>();
    m_server = std::make_unique<ScriptedHttpServer>();
    m_fixture->configure([this](DeploymentConfig &config) {
        config.asyncServiceBaseUrl = m_server->baseUrl();
        config.asyncServiceApiKey = QStringLiteral("test-key");
        config.asyncServiceClientFlag = QStringLiteral("test-flag");
    });
    m_photos = std::make_shared<FakePhotoLibrary>();
    UiServices::setPhotoLibrary(m_photos);
    m_screen = m_fixture->show(new HomeViewController);
}

void tst_HomeViewController::cleanup()
{
    // The fixture goes first, while the server and the registered library still exist, so nothing
    // that runs during its teardown finds them gone.
    m_fixture.reset();
    UiServices::setPhotoLibrary(nullptr);
    m_server.reset();
}

void tst_HomeViewController::createWithoutTextAsksForText_data()
{
    QTest::addColumn<QString>("text");
    // A text view that still holds the placeholder sentence must count as empty, just like one
    // without any text.
    QTest::newRow("the placeholder") << QStringLiteral("Describe the image you want:");
    QTest::newRow("nothing") << QString();
}

void tst_HomeViewController::createWithoutTextAsksForText()
{
    QFETCH(QString, text);
    m_screen->textView->setPlainText(text);

    QTest::mouseClick(m_screen->createButton, Qt::LeftButton);
    // Goes well past the 0.1 s after which a valid prompt is sent, so a wrongly scheduled request
    // would have fallen due.
    m_fixture->queue().advance(1.0);

    QCOMPARE(m_fixture->alerts().presented().size(), 1);
    QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Alert"));
    QCOMPARE(m_fixture->alerts().lastPresented().message, QStringLiteral("please enter text to draw image"));
    QCOMPARE(ScriptedAlertPresenter::buttonTitles(m_fixture->alerts().lastPresented()),
        QStringList {QStringLiteral("OK")});
    QCOMPARE(m_server->receivedCount(), 0);
}

void tst_HomeViewController::createSendsPromptAndStyleAfterADelay()
{
    m_server->enqueue(QStringLiteral("/api/v1/text2image"), ScriptedReply::json("{\"status\": \"queued\"}"));
    m_screen->textView->setPlainText(QStringLiteral("a koi pond in the rain"));

    QTest::mouseClick(m_screen->createButton, Qt::LeftButton);
    // The two steps bracket the delay: nothing may arrive at 0.08 s, and the request must be due
    // at 0.08 + 0.02 = 0.10 s.
    m_fixture->queue().advance(0.08);
    QCoreApplication::processEvents();
    QCOMPARE(m_server->receivedCount(), 0);
    m_fixture->queue().advance(0.02);

    // Waits in the event loop because the request travels asynchronously. A failed comparison
    // leaves the test, so first() below is not reached on an empty list.
    QTRY_COMPARE(m_server->receivedCount(), 1);
    const ReceivedRequest request = m_server->received().first();
    QCOMPARE(request.method, QByteArray("POST"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.value(QStringLiteral("prompt")).toString(), QStringLiteral("a koi pond in the rain"));
    QCOMPARE(body.value(QStringLiteral("style")).toString(), m_screen->selectedStyleBtn->text());
    QVERIFY(m_fixture->alerts().presented().isEmpty());
}

void tst_HomeViewController::saveWithoutPictureSaysSo()
{
    QTest::mouseClick(m_screen->saveButton, Qt::LeftButton);

    QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Save error"));
    QCOMPARE(m_fixture->alerts().lastPresented().message, QStringLiteral("No image to save"));
    QVERIFY(m_photos->savedImages().isEmpty());
}

void tst_HomeViewController::saveReportsTheLibrarysAnswer_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // An empty failure lets the save succeed. The other row uses one text as both the library's
    // error and the expected message, which shows that the screen passes it on unchanged.
    QTest::newRow("saved") << QString() << QStringLiteral("Saved!")
                           << QStringLiteral("Your AI image has been saved to your photos.");
    QTest::newRow("refused") << QStringLiteral("The disk is full.") << QStringLiteral("Save error")
                             << QStringLiteral("The disk is full.");
}

void tst_HomeViewController::saveReportsTheLibrarysAnswer()
{
    QFETCH(QString, failure);
    QFETCH(QString, title);
    QFETCH(QString, message);
    if (!failure.isEmpty())
        m_photos->failNextSaveWith(failure);
    m_photos->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    m_screen->imgView->setPixmap(QPixmap::fromImage(picture));

    QTest::mouseClick(m_screen->saveButton, Qt::LeftButton);

    // The comma expression runs the due work before each reading of the count, so an answer queued
    // between two tries is still delivered.
    QTRY_COMPARE((m_fixture->queue().runDue(), m_fixture->alerts().presented().size()), 1);
    QCOMPARE(m_fixture->alerts().lastPresented().title, title);
    QCOMPARE(m_fixture->alerts().lastPresented().message, message);
}

QTEST_MAIN(tst_HomeViewController)
#include "tst_HomeViewController.moc"
