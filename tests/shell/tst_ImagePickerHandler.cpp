/*
 * Follows ImagePickerHandler from present() to a picker, an alert or the settings page, with
 * scripted doubles for the photo library, the picker, the alerts and the URL opener. init() puts
 * fresh doubles into the global services and cleanup() takes them out again. Each test scripts its
 * doubles first, then calls present() and lets the event loop run, because answers arrive later.
 * What the doubles recorded is then compared with what the case expects.
 */
#include "platform/PlatformServices.h"
#include "platform/ui/FakePhotoLibrary.h"
#include "platform/ui/RecordingUrlOpener.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ScriptedImagePicker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewController.h"
#include "shell/widgets/ImagePickerHandler.h"

#include <QTest>

Q_DECLARE_METATYPE(PhotoAuthorizationStatus)
Q_DECLARE_METATYPE(PickerType)

class TestImagePickerHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void permissionDecidesWhatOpens_data();
    void permissionDecidesWhatOpens();
    void aPickedPictureReachesTheScreen();
    void settingsButtonOpensTheApplicationsSettings();

private:
    std::shared_ptr<FakePhotoLibrary> m_library;
    std::shared_ptr<ScriptedImagePicker> m_picker;
    std::shared_ptr<ScriptedAlertPresenter> m_alerts;
    std::shared_ptr<RecordingUrlOpener> m_opener;
};

void TestImagePickerHandler::init()
{
    // init() runs before each data row as well, so the prompt, picker and alert counts start
    // afresh; doubles carried over would add one row's calls to the next.
    m_library = std::make_shared<FakePhotoLibrary>();
    m_picker = std::make_shared<ScriptedImagePicker>();
    m_alerts = std::make_shared<ScriptedAlertPresenter>();
    m_opener = std::make_shared<RecordingUrlOpener>();
    UiServices::setPhotoLibrary(m_library);
    UiServices::setImagePicker(m_picker);
    UiServices::setUrlOpener(m_opener);
    PlatformServices::setAlerts(m_alerts);
}

void TestImagePickerHandler::cleanup()
{
    // Qt runs cleanup() even after a failed check, so a failing row does not leave its doubles
    // registered for the next.
    UiServices::setPhotoLibrary(nullptr);
    UiServices::setImagePicker(nullptr);
    UiServices::setUrlOpener(nullptr);
    PlatformServices::setAlerts(nullptr);
}

void TestImagePickerHandler::permissionDecidesWhatOpens_data()
{
    QTest::addColumn<PhotoAuthorizationStatus>("status");
    QTest::addColumn<PhotoAuthorizationStatus>("promptAnswer");
    QTest::addColumn<PickerType>("type");
    QTest::addColumn<bool>("sourceAvailable");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("pickerOpens");
    QTest::addColumn<QString>("alertMessage");

    // Rows whose status is already decided still give Authorized as the prompt's answer but expect
    // 0 prompts: if the user were asked all the same, the count would give it away.
    const auto A = PhotoAuthorizationStatus::Authorized;
    // The expected text comes from the handler itself, so the rows check that the message fits the
    // picker type, not how it is worded.
    const QString library = ImagePickerHandler::noAccessMessage(PickerType::photoLibrary);
    const QString camera = ImagePickerHandler::noAccessMessage(PickerType::camera);
    QTest::newRow("not decided, then granted") << PhotoAuthorizationStatus::NotDetermined << A
                                               << PickerType::photoLibrary << true << 1 << true << QString();
    QTest::newRow("not decided, then refused")
        << PhotoAuthorizationStatus::NotDetermined << PhotoAuthorizationStatus::Denied
        << PickerType::photoLibrary << true << 1 << false << library;
    QTest::newRow("restricted, camera")
        << PhotoAuthorizationStatus::Restricted << A << PickerType::camera << true << 0 << false << camera;
    QTest::newRow("denied, library") << PhotoAuthorizationStatus::Denied << A << PickerType::photoLibrary
                                     << true << 0 << false << library;
    QTest::newRow("granted") << A << A << PickerType::camera << true << 0 << true << QString();
    // An empty message means that no alert may appear: access is granted here but the source is
    // missing, and neither a picker nor an alert is expected.
    QTest::newRow("granted but no camera")
        << A << A << PickerType::camera << false << 0 << false << QString();
    QTest::newRow("limited, library: nothing") << PhotoAuthorizationStatus::Limited << A
                                               << PickerType::photoLibrary << true << 0 << false << QString();
    QTest::newRow("limited, camera: nothing")
        << PhotoAuthorizationStatus::Limited << A << PickerType::camera << true << 0 << false << QString();
}

void TestImagePickerHandler::permissionDecidesWhatOpens()
{
    QFETCH(PhotoAuthorizationStatus, status);
    QFETCH(PhotoAuthorizationStatus, promptAnswer);
    QFETCH(PickerType, type);
    QFETCH(bool, sourceAvailable);
    QFETCH(int, prompts);
    QFETCH(bool, pickerOpens);
    QFETCH(QString, alertMessage);

    m_library->setAuthorizationStatus(status);
    m_library->answerPromptWith(promptAnswer);
    const auto source
        = type == PickerType::camera ? ImagePickerSource::Camera : ImagePickerSource::PhotoLibrary;
    m_picker->setSourceAvailable(source, sourceAvailable);

    // Declared before the handler and so destroyed after it, which keeps the screen alive for as
    // long as handler.currentVC may point to it.
    ViewController screen;
    ImagePickerHandler handler;
    handler.present(type, &screen);
    QCOMPARE(handler.currentVC.data(), &screen);

    // Answers come on the main queue: let them arrive, then check nothing else came.
    QTRY_COMPARE(m_library->promptCount(), prompts);
    // With 0 prompts expected the check above passes at once, so these turns of the event loop are
    // what give an unwanted picker or alert time to be recorded.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(m_picker->presentedSources().size(), pickerOpens ? 1 : 0);
    if (alertMessage.isEmpty()) {
        QCOMPARE(m_alerts->presented().size(), 0);
    } else {
        QTRY_COMPARE(m_alerts->presented().size(), 1);
        const AlertRequest alert = m_alerts->lastPresented();
        QVERIFY(alert.title.isEmpty());
        QCOMPARE(alert.message, alertMessage);
        QCOMPARE(ScriptedAlertPresenter::buttonTitles(alert), (QStringList {"Cancel", "Settings"}));
        // The titles compared just above fix the order, so index 1 is the Settings button.
        QCOMPARE(alert.actions.at(1).style, AlertAction::Style::Destructive);
    }
}

void TestImagePickerHandler::aPickedPictureReachesTheScreen()
{
    m_library->setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    m_picker->pickNext(picture);

    ViewController screen;
    ImagePickerHandler handler;
    QList<QImage> received;
    handler.imagePickedHandler = [&](const QImage &image) { received << image; };
    handler.present(PickerType::photoLibrary, &screen);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first(), picture);

    // Second round with the same handler: the picker is presented again, which makes 2 in all, but
    // a cancel must not call imagePickedHandler, so received stays at 1.
    m_picker->cancelNext();
    handler.present(PickerType::photoLibrary, &screen);
    QTRY_COMPARE(m_picker->presentedSources().size(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(received.size(), 1);
}

void TestImagePickerHandler::settingsButtonOpensTheApplicationsSettings()
{
    m_library->setAuthorizationStatus(PhotoAuthorizationStatus::Denied);
    // Set before present(), so that the alert finds its answer waiting: the Denied status leads to
    // the alert, and its Settings button to exactly one opening of the settings.
    m_alerts->answerNextWith(QStringLiteral("Settings"));
    ViewController screen;
    ImagePickerHandler handler;
    handler.present(PickerType::photoLibrary, &screen);
    QTRY_COMPARE(m_opener->settingsOpenedCount(), 1);
}

QTEST_MAIN(TestImagePickerHandler)
#include "tst_ImagePickerHandler.moc"
