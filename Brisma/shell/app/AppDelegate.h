#pragma once

#include "shell/app/SceneConfiguration.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class Window;

// The process-level events of the application: the start-up sequence, links opened from
// outside, becoming active and termination.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    QPointer<Window> window;

    // Enables the keyboard manager, configures analytics, opens the local store, sets up the push
    // service and the social network, and stores the dark theme, in that order. Never fails.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    SceneConfiguration configurationForConnectingSceneSession(const QString &sessionRole) const;
    void didDiscardSceneSessions() { }
    // The social network's answer: false for a link it does not handle.
    bool openURL(const QUrl &url, const QVariantMap &options);
    void applicationDidBecomeActive();
    // Counts the run as a session when it qualified.
    void applicationWillTerminate();
};
