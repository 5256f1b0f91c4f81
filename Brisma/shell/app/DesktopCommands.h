#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAction;
class QMenuBar;
class ViewController;
class Window;

// The desktop's commands for the application window: a menu bar (shown when the window is wider
// than a phone) whose actions keep their keys at every width, and the overlay that lists them.
class DesktopCommands : public QObject
{
    Q_OBJECT

public:
    enum class Command {
        NewPrompt,
        SearchProjects,
        History,
        Settings,
        SavePicture,
        CopyPicture,
        FullScreen,
        Shortcuts,
        Quit,
    };
    Q_ENUM(Command)

    // Builds the menu bar into the window; the window owns both.
    static DesktopCommands *install(Window *window);

    QAction *action(Command command) const;
    void trigger(Command command);
    // The keys and what they do, as the overlay lists them.
    QList<QPair<QString, QString>> shortcutRows() const;
    // The picture the screen on top shows large (a result, the full viewer, a project), if any.
    static QImage shownPicture(ViewController *screen);

private:
    explicit DesktopCommands(Window *window);
    QMenuBar *buildMenuBar();
    QAction *makeAction(Command command, const QString &text, const QList<QKeySequence> &keys);
    // Closes everything over the create screen, back at the root of the stack; null without one.
    ViewController *backToCreateScreen();

    void newPrompt();
    void searchProjects();
    void history();
    void settings();
    void savePicture();
    void copyPicture();
    void toggleFullScreen();
    void showShortcuts();

    QPointer<Window> m_window;
    QList<QPair<Command, QAction *>> m_actions;
};
