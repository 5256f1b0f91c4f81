#pragma once

#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "store/DBManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// What a screen test sets up around the screens it tries, made in init() and dropped in
// cleanup(): a data folder of its own with fresh preferences, a main queue the test runs by hand,
// scripted alerts, no animations, and a phone-sized window once a root screen is shown. The
// project store opens on request. Dropping it closes the window first, then puts the real
// services back.
class ScreenFixture
{
public:
    ScreenFixture()
        : m_queue(std::make_shared<ManualMainQueue>())
        , m_alerts(std::make_shared<ScriptedAlertPresenter>())
    {
        DeploymentConfig config;
        config.dataDir = m_data.path();
        DeploymentConfig::setCurrent(config);
        PreferencesStore::setStandard(
            std::make_shared<PreferencesStore>(m_data.filePath(QStringLiteral("Preferences.plist"))));
        MainQueue::setShared(m_queue);
        PlatformServices::setAlerts(m_alerts);
        ViewAnimation::setAnimationsEnabled(false);
    }

    ~ScreenFixture()
    {
        m_window.reset();
        m_queue->runDue();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_storeOpen)
            DBManager::shared().closeLocalDB();
        MainQueue::setShared(nullptr);
        PlatformServices::setAlerts(nullptr);
        PreferencesStore::setStandard(nullptr);
        ViewAnimation::setAnimationsEnabled(true);
    }

    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    bool isValid() const { return m_data.isValid(); }
    QString filePath(const QString &name) const { return m_data.filePath(name); }

    // The configuration in force, changed in place (a backend address, a support address).
    template<typename Change> void configure(Change change)
    {
        DeploymentConfig config = DeploymentConfig::current();
        change(config);
        DeploymentConfig::setCurrent(config);
    }

    bool openProjectStore()
    {
        DBManager::shared().configureLocalDB();
        m_storeOpen = DBManager::shared().localDB() != nullptr;
        return m_storeOpen;
    }

    // Shows `root` as the window's root screen, inside a navigation stack with its bar hidden
    // when asked, in an active window so that focus and keys behave as on a desktop.
    template<typename Screen> Screen *show(Screen *root, bool inNavigation = false)
    {
        place(root, inNavigation);
        showWindow();
        root->loadViewIfNeeded();
        return root;
    }

    // The first half of show(): `root` in the window, the window not yet shown, for a test that
    // watches the screen before its first frame. showWindow() is the second half.
    template<typename Screen> Screen *place(Screen *root, bool inNavigation = false)
    {
        m_window = std::make_unique<Window>();
        if (inNavigation) {
            m_navigation = new NavigationController(root);
            m_navigation->setNavigationBarHidden(true);
            m_window->setRootViewController(m_navigation);
        } else {
            m_window->setRootViewController(root);
        }
        return root;
    }

    void showWindow()
    {
        m_window->makeKeyAndVisible();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("the window did not become active; focus checks will fail");
    }

    // Opens one screen as the application opens its own: at the root of a navigation stack with
    // its bar hidden, in the phone-sized window, laid out at the window's size and with the work
    // it queued while loading and appearing done.
    template<typename Screen> Screen *open(Screen *screen)
    {
        show(screen, true);
        screen->layoutIfNeeded();
        runMainQueue();
        return screen;
    }
    template<typename Screen> Screen *open() { return open(new Screen); }

    // Closes the window and the screens in it, as the user closing it would; the services stay.
    void closeWindow() { m_window.reset(); }

    void runMainQueue() { m_queue->runDue(); }
    ManualMainQueue &queue() const { return *m_queue; }
    ScriptedAlertPresenter &alerts() const { return *m_alerts; }
    Window *window() const { return m_window.get(); }
    NavigationController *navigation() const { return m_navigation; }

private:
    QTemporaryDir m_data;
    std::shared_ptr<ManualMainQueue> m_queue;
    std::shared_ptr<ScriptedAlertPresenter> m_alerts;
    std::unique_ptr<Window> m_window;
    QPointer<NavigationController> m_navigation;
    bool m_storeOpen = false;
};
