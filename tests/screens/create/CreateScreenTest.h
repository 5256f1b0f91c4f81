#pragma once

#include "core/api/APIManager.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/DeploymentConfig.h"
#include "screens/create/CreateStyleViewController.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/EditPromptDataDelegate.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FixedReachability.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <optional>

// What the create screen's tests share: the backend's replies, a receiver for an edited result,
// and the set-up around the screen (a fixture, a scripted backend with the tour done and the
// network up, an open project store). A test class takes it as a base beside QObject and calls
// setUp() from init() and tearDown() from cleanup().
namespace CreateScreenReplies {

inline const QByteArray styles
    = "["
      "    {\"iconUrl\": \"http://127.0.0.1:9/oil.png\", \"name\": \"Oil\", \"prompt\": \"oil painting\"},"
      "    {\"iconUrl\": \"http://127.0.0.1:9/anime.png\", \"name\": \"Anime\", \"prompt\": \"anime art\"}]";

// A dozen styles: more than the strip shows at once.
inline QByteArray manyStyles()
{
    QStringList entries;
    for (int index = 0; index < 12; ++index)
        entries << QStringLiteral("{\"iconUrl\": \"http://127.0.0.1:9/%1.png\", \"name\": \"Style %1\","
                                  " \"prompt\": \"style %1\"}")
                       .arg(index);
    return (QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

inline const QByteArray generation = "{\"success\": true, \"images\": ["
                                     "    {\"url\": \"http://127.0.0.1:9/a.png\", \"seed\": 1234},"
                                     "    {\"url\": \"http://127.0.0.1:9/b.png\", \"seed\": 1234}]}";

} // namespace CreateScreenReplies

// Receives the edited result the way the result screen does.
class EditResultReceiver : public QObject, public EditPromptDataDelegate
{
public:
    void editedResultReady(
        const StabilityAiData &data, const CutOutModel &result, const StyleDataModel &style) override
    {
        received = true;
        stabilityAIData = data;
        reply = result;
        this->style = style;
    }

    bool received = false;
    StabilityAiData stabilityAIData;
    CutOutModel reply;
    StyleDataModel style;
};

class CreateScreenTest
{
protected:
    void setUp()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_server = std::make_unique<ScriptedHttpServer>();
        m_fixture->configure([this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        Helper::setValue(true, PreferenceKeys::appTourCompleted);
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
        Helper::shared().imageCreationCountPerAppSession = 0;
        QVERIFY(m_fixture->openProjectStore());
    }

    void tearDown()
    {
        m_fixture.reset();
        m_server.reset();
    }

    // The create screen as the application starts on it, with two styles in the catalogue.
    CreateStyleViewController *showRootScreen()
    {
        m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(CreateScreenReplies::styles));
        return m_fixture->show(new CreateStyleViewController, true);
    }

    // An edit screen for `data`, presented over the create screen, handing its result to `receiver`.
    CreateStyleViewController *presentEditScreen(const StabilityAiData &data, EditResultReceiver *receiver)
    {
        CreateStyleViewController *root = showRootScreen();
        auto *editor = new CreateStyleViewController;
        editor->aiArtGeneratorVM->createStyleType = CreateStyleType::edit;
        editor->aiArtGeneratorVM->stabilityAIData = data;
        editor->delegate = receiver;
        root->present(editor, false);
        runMainQueue();
        return editor;
    }

    void turnExpertModeOn(CreateStyleViewController *screen)
    {
        QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
        QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
        QTRY_COMPARE(switched.count(), 1);
        runMainQueue();
    }

    std::optional<ReceivedRequest> generationRequest() const
    {
        for (const ReceivedRequest &request : m_server->received()) {
            if (request.path == QStringLiteral("/generate/v2/prompt"))
                return request;
        }
        return std::nullopt;
    }

    void runMainQueue() { m_fixture->runMainQueue(); }

    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
};
