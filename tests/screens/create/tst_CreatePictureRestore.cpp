/*
 * Writes small PNG files, drops them on the create screen and checks what the screen takes from
 * them. A file goes from savedPicture() to drop(), and the result is read from the prompt field,
 * stabilityAIData, the expert switch and the recorded alerts. Settings found in a picture replace
 * the screen's own, a picture with none becomes the input image, and a file that is no picture is
 * refused. init() must have set up the fixture and the server before a screen is opened, because
 * the screen works against both.
 */
#include "core/api/APIManager.h"
#include "core/model/PictureRecipeFile.h"
#include "core/model/PromptStabilityData.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "platform/PngTextChunks.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/PromptTextView.h"
#include "shell/widgets/CustomSwitch.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QApplication>
#include <QDropEvent>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

class tst_CreatePictureRestore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void droppingOurPictureRestoresItsPromptAndSettings();
    void droppingAnotherToolsPictureTellsWhatWasLeftOut();
    void droppingAPictureWithoutRecipeMakesItTheStartingImage();
    void onlyPictureFilesAreAccepted();

private:
    CreateStyleViewController *showScreen();
    // An empty stamp leaves the picture without any text. The result is an empty string if the
    // file could not be written.
    QString savedPicture(const QString &name, const std::function<void(QImage &)> &stamp);
    // Drags the file over the screen and drops it; whether the screen accepted the drag.
    bool drop(CreateStyleViewController *screen, const QString &path);

    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

void tst_CreatePictureRestore::init()
{
    // The fixture comes first because the settings are changed through it, and the server comes
    // before configure() because its base address goes into them.
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
    m_server = std::make_unique<ScriptedHttpServer>();
    // Requests without a scripted reply get an empty JSON list, so no test here has to script the
    // screen's loading.
    m_server->setFallbackReply(ScriptedReply::json("[]"));
    m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
}

void tst_CreatePictureRestore::cleanup()
{
    // The fixture goes before the server, so the screen is not left running against a server that
    // is already gone.
    m_fixture.reset();
    m_server.reset();
}

CreateStyleViewController *tst_CreatePictureRestore::showScreen()
{
    return m_fixture->open<CreateStyleViewController>();
}

QString tst_CreatePictureRestore::savedPicture(
    const QString &name, const std::function<void(QImage &)> &stamp)
{
    // The size and colour are read back by the test that turns a plain picture into the input
    // image, so change them together.
    QImage picture(40, 60, QImage::Format_ARGB32);
    picture.fill(QColor(200, 120, 40));
    if (stamp)
        stamp(picture);
    const QString path = m_fixture->filePath(name);
    QFile file(path);
    // write() gives -1 on an error, and 0 would mean that nothing was encoded; both count as
    // failure. On success the local QFile closes as the function returns, so the data is on disk
    // before the drop reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(PngTextChunks::encode(picture)) <= 0)
        return QString();
    return path;
}

bool tst_CreatePictureRestore::drop(CreateStyleViewController *screen, const QString &path)
{
    // The events keep only a pointer to this data, so it must outlive both. It does, since
    // sendEvent() returns after the event has been handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = screen->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &enter);
    // A refused drag gets no drop event, just as Qt sends none to a widget that ignored the drag.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &dropped);
    // Work that the drop has queued runs here, so callers can check the screen straight away.
    m_fixture->queue().runDue();
    return dropped.isAccepted();
}

void tst_CreatePictureRestore::droppingOurPictureRestoresItsPromptAndSettings()
{
    PromptStabilityData project;
    project.propmt = QStringLiteral("a lighthouse in a storm, oil painting");
    project.egine = QStringLiteral("stable-diffusion-768-v2-1");
    project.sampler = QStringLiteral("k_heun");
    project.steps = 64;
    project.cfgScale = 13;
    project.width = 768;
    project.height = 512;
    ResultImage image;
    image.seed = 31337;
    // append() stores a copy, so the seed has to be set before this line to be in the project's
    // list too.
    project.resultImages.append(image);
    const QString path = savedPicture(QStringLiteral("ours.png"),
        [&](QImage &picture) { PictureRecipeFile::attach(PictureRecipe::of(project, image), picture); });

    CreateStyleViewController *screen = showScreen();
    // Expert mode already on, with settings of its own that the picture replaces.
    screen->exportModeCustomSwitch->setIsOn(true);
    screen->showAdvancedswitchAction();
    // The recipe says 64 steps, so a 90 left over after the drop would mean that the old settings
    // had won.
    screen->aiArtGeneratorVM->stabilityAIData.steps = 90;
    QVERIFY(drop(screen, path));

    const StabilityAiData &data = screen->aiArtGeneratorVM->stabilityAIData;
    QCOMPARE(screen->contentView()->prompTextView->promptText(), *project.propmt);
    QCOMPARE(data.inferenceEngineModel, AIStabileEngine(AIStabileEngine::diffusion_768_v2_1));
    QCOMPARE(data.samplingEngine, SamplerEngine(SamplerEngine::k_heun));
    QCOMPARE(data.steps, 64);
    QCOMPARE(data.cfgScale, 13);
    QCOMPARE(data.seed, 31337);
    // 768 by 512 is reported as the named 3:2 ratio, not as a custom size: both divide by 256,
    // giving 3 and 2.
    QVERIFY(data.aspectRatioSize == AspectRatio::ratio3_2());
    QVERIFY(screen->exportModeCustomSwitch->isOn());
    QVERIFY(data.isExpertModeOn);
    // The panel shows them, not what it was built with before.
    ExpertModeView *panel = screen->existingExpertModeView();
    QVERIFY(panel);
    QCOMPARE(panel->stableEngineButton->text(), QStringLiteral("Stable Diffusion v2.1-768"));
    QCOMPARE(panel->samplerEngineLabel->text(), QStringLiteral("Heun"));
    QCOMPARE(panel->seedNumberTextField->text(), QStringLiteral("31337"));
    // Everything in this recipe could be applied, so there is nothing to tell the user.
    QCOMPARE(m_fixture->alerts().presented().size(), 0);
}

void tst_CreatePictureRestore::droppingAnotherToolsPictureTellsWhatWasLeftOut()
{
    const QString path = savedPicture(QStringLiteral("other.png"), [](QImage &picture) {
        // The text has three parts: the prompt line, a negative prompt, and a line of settings
        // separated by commas. Only the first line may end up in the prompt field.
        picture.setText(QStringLiteral("parameters"),
            QStringLiteral("castle on a hill\nNegative prompt: fog\nSteps: 28, Sampler: DPM++ SDE Karras, "
                           "CFG scale: 6, Seed: 99, Size: 640x640, Model: sdxl_turbo"));
    });
    CreateStyleViewController *screen = showScreen();
    QVERIFY(drop(screen, path));

    const StabilityAiData &data = screen->aiArtGeneratorVM->stabilityAIData;
    QCOMPARE(screen->contentView()->prompTextView->promptText(), QStringLiteral("castle on a hill"));
    QCOMPARE(data.steps, 28);
    QCOMPARE(data.cfgScale, 6);
    QCOMPARE(data.seed, 99);
    // 640 by 640 is kept as a custom size.
    QVERIFY(data.aspectRatioSize == AspectRatio::custom(QSizeF(640, 640)));
    // Neither the sampler nor the model named in the text is known here, so the sampler becomes
    // Automatic and the engine diffusion_v1_5.
    QCOMPARE(data.samplingEngine, SamplerEngine(SamplerEngine::Automatic));
    QCOMPARE(data.inferenceEngineModel, AIStabileEngine(AIStabileEngine::diffusion_v1_5));

    // The three things left out share one alert, whose message has to name each of them. If a name
    // is absent, the failure prints the whole message.
    QCOMPARE(m_fixture->alerts().presented().size(), 1);
    const AlertRequest told = m_fixture->alerts().lastPresented();
    QCOMPARE(told.title, QStringLiteral("Some Settings Left Out"));
    for (const QString &named :
        {QStringLiteral("negative prompt"), QStringLiteral("DPM++ SDE Karras"), QStringLiteral("sdxl_turbo")})
        QVERIFY2(told.message.contains(named), qPrintable(told.message));
}

void tst_CreatePictureRestore::droppingAPictureWithoutRecipeMakesItTheStartingImage()
{
    const QString path = savedPicture(QStringLiteral("plain.png"), {});
    CreateStyleViewController *screen = showScreen();
    QVERIFY(drop(screen, path));

    const StabilityAiData &data = screen->aiArtGeneratorVM->stabilityAIData;
    QVERIFY(data.inputImage);
    QCOMPARE(data.inputImage->size(), QSize(40, 60));
    // PNG keeps pixels exactly, so the colour can be compared without a tolerance.
    QCOMPARE(data.inputImage->pixelColor(5, 5), QColor(200, 120, 40));
    // The test never touches the switch, so it is the drop that turned expert mode on.
    QVERIFY(screen->exportModeCustomSwitch->isOn());
    QCOMPARE(m_fixture->alerts().presented().size(), 0);
}

void tst_CreatePictureRestore::onlyPictureFilesAreAccepted()
{
    const QString text = m_fixture->filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content looks like a line of settings, but in a text file it must not be taken as a
    // recipe.
    file.write("Steps: 20");
    file.close();
    CreateStyleViewController *screen = showScreen();
    QVERIFY(!drop(screen, text));
    // A picture's file name is not enough: no file exists at this path, so it is refused as well.
    QVERIFY(!drop(screen, m_fixture->filePath(QStringLiteral("missing.png"))));
    QVERIFY(!screen->aiArtGeneratorVM->stabilityAIData.inputImage);
    QVERIFY(!screen->exportModeCustomSwitch->isOn());
}

QTEST_MAIN(tst_CreatePictureRestore)
#include "tst_CreatePictureRestore.moc"
