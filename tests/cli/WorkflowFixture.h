#pragma once

#include "core/api/APIManager.h"
#include "core/model/RandomPromptList.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/PreferencesStore.h"
#include "store/CatalogueCache.h"
#include "store/DBManager.h"
#include "support/FixedReachability.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// What the workflow tests share: a scripted backend on a loopback port, a fresh data folder
// with its own preferences file and object store, and a reachability answer the test sets.
// Everything process-wide it changes is put back when it goes.
class WorkflowFixture
{
public:
    WorkflowFixture()
        : m_reachability(std::make_shared<FixedReachability>(true))
    {
        DeploymentConfig config;
        config.backendBaseUrl = m_server.baseUrl();
        config.dataDir = m_dataDir.path();
        DeploymentConfig::setCurrent(config);
        useFreshPreferences();
        APIManager::shared().setReachability(m_reachability);
        RandomPromptList::replace({});
    }

    ~WorkflowFixture()
    {
        DBManager::shared().closeLocalDB();
        PreferencesStore::setStandard(nullptr);
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
        RandomPromptList::replace({});
    }

    bool isValid() const { return m_dataDir.isValid(); }
    QString dataDir() const { return m_dataDir.path(); }
    ScriptedHttpServer &server() { return m_server; }
    void setReachable(bool reachable) { m_reachability->setReachable(reachable); }

    // A new preferences object on the data folder's file, as a new run of the application
    // would make.
    void useFreshPreferences()
    {
        PreferencesStore::setStandard(
            std::make_shared<PreferencesStore>(m_dataDir.filePath(QStringLiteral("Preferences.plist"))));
    }

    void cacheStyles(const QList<StyleDataModel> &styles) { CatalogueCache::saveStyles(styles); }

    // A generation reply of `count` pictures whose first carries the parameters it was made with.
    static ScriptedReply successReply(int count, const QString &prompt = QStringLiteral("a red fox"))
    {
        QJsonArray images;
        for (int i = 0; i < count; ++i) {
            QJsonObject image {
                {QStringLiteral("url"), QStringLiteral("https://images.example/%1.png").arg(i + 1)},
                {QStringLiteral("date"), 1700000000 + i}};
            if (i == 0) {
                image.insert(QStringLiteral("data"),
                    QJsonObject {{QStringLiteral("prompt"), prompt},
                        {QStringLiteral("engine"), QStringLiteral("Stable Diffusion v1.5")},
                        {QStringLiteral("height"), QStringLiteral("512")},
                        {QStringLiteral("width"), QStringLiteral("768")},
                        {QStringLiteral("cfg_scale"), QStringLiteral("9")},
                        {QStringLiteral("steps"), QStringLiteral("40")},
                        {QStringLiteral("sampler"), QStringLiteral("k_euler")},
                        {QStringLiteral("seed"), QStringLiteral("0")}});
            }
            images.append(image);
        }
        const QJsonObject reply {{QStringLiteral("success"), true}, {QStringLiteral("images"), images}};
        return ScriptedReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }

private:
    QTemporaryDir m_dataDir;
    ScriptedHttpServer m_server;
    std::shared_ptr<FixedReachability> m_reachability;
};

// A screen as far as the generation view models see it: records what it is told.
class RecordingGeneratorDelegate : public QObject, public AIArtGeneratorDelegate
{
public:
    void generationFailed(const QString &message) override { failures.append(message); }
    void generationFinished(const CutOutModel &reply) override { finished.append(reply); }
    void stylesLoaded() override { ++stylesLoadedCount; }
    void ideasLoaded() override { ++ideasLoadedCount; }

    QStringList failures;
    QList<CutOutModel> finished;
    int stylesLoadedCount = 0;
    int ideasLoadedCount = 0;
};
