#pragma once

#include <QObject>
#include <QPointer>

class Window;

// The window-level events of the scene. The window and its first screen are built from the
// scene's storyboard by the platform; the delegate does nothing in any of these events.
class SceneDelegate : public QObject
{
    Q_OBJECT

public:
    QPointer<Window> window;

    void sceneWillConnectToSession() { }
    void sceneDidDisconnect() { }
    void sceneDidBecomeActive() { }
    void sceneWillResignActive() { }
    void sceneWillEnterForeground() { }
    void sceneDidEnterBackground() { }
};
