/*
 * Gives the window its menu bar and keyboard shortcuts and carries out the commands behind them.
 * Each command has one action, and both the menu entry and the shortcut run through trigger, which
 * calls the method for that command. Those methods look up the window's navigation stack or
 * topmost screen afresh each time and do nothing when the screen they need is not there. Several
 * first return to the root screen through backToCreateScreen, so that they start from a known
 * place. The list of actions filled while the menus are built also feeds the shortcut overview.
 */
#include "shell/app/DesktopCommands.h"

#include "platform/AlertPresenter.h"
#include "platform/AlertRequest.h"
#include "platform/PlatformServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/PromptTextView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/app/ShortcutsViewController.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AppStoryboard.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QTimer>

namespace {

// Null while the window has no root screen yet, which is the case when the menu bar is installed
// during start-up, and also when the root is not a navigation stack.
NavigationController *rootStack(Window *window)
{
    return window ? qobject_cast<NavigationController *>(window->rootViewController()) : nullptr;
}

QString describe(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

// The actions come into being in buildMenuBar, so action and shortcutRows have nothing to return
// before it has run.
DesktopCommands *DesktopCommands::install(Window *window)
{
    auto *commands = new DesktopCommands(window);
    window->setMenuBar(commands->buildMenuBar());
    return commands;
}

DesktopCommands::DesktopCommands(Window *window)
    : QObject(window)
    , m_window(window)
{
}

QAction *DesktopCommands::makeAction(Command command, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, m_window);
    // The name is the enumerator's own: the action for Command::SavePicture is called
    // "SavePicture". Renaming an enumerator therefore renames the action as well.
    action->setObjectName(QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(int(command))));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
    // The order of these calls is the order of the rows in the shortcut overview.
    m_actions.append({command, action});
    return action;
}

QMenuBar *DesktopCommands::buildMenuBar()
{
    auto *bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("windowMenuBar"));
    // The window draws it; a desktop with a global menu would take it away from the window.
    bar->setNativeMenuBar(false);
    // In the theme's colours, as the screens below it.
    ThemeManager::applyCurrentThemeToChrome(bar);
    // The @ names are not Qt style sheet syntax, so this text has to go through ThemeRoles and not
    // straight to the widget.
    ThemeRoles::setStyleSheet(bar,
        QStringLiteral("QMenuBar { background: @appBackground; color: @appTextTitleColor; }"
                       " QMenuBar::item { background: transparent; padding: 4px 10px; }"
                       " QMenuBar::item:selected { background: @appGrayBackground; }"
                       " QMenu { background: @appGrayBackground; color: @appTextTitleColor; border: 1px solid @appGray; }"
                       " QMenu::item { padding: 5px 24px 5px 16px; }"
                       " QMenu::item:selected { background: @appBlueColor; color: white; }"
                       " QMenu::separator { height: 1px; background: @appGray; margin: 4px 8px; }"));

    QMenu *file = bar->addMenu(tr("&File"));
    file->addAction(makeAction(Command::NewPrompt, tr("&New Prompt"), {QKeySequence::New}));
    file->addAction(makeAction(Command::SavePicture, tr("&Save Picture"), {QKeySequence::Save}));
    file->addSeparator();
    file->addAction(makeAction(Command::Settings, tr("Se&ttings…"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)}));
    file->addSeparator();
    file->addAction(makeAction(Command::Quit, tr("&Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}));

    QMenu *edit = bar->addMenu(tr("&Edit"));
    edit->addAction(makeAction(Command::CopyPicture, tr("&Copy Picture"), {QKeySequence::Copy}));
    edit->addAction(makeAction(Command::SearchProjects, tr("&Search Projects"), {QKeySequence::Find}));

    QMenu *view = bar->addMenu(tr("&View"));
    view->addAction(makeAction(Command::History, tr("Prompt &History"), {QKeySequence(Qt::CTRL | Qt::Key_H)}));
    QAction *fullScreen = makeAction(Command::FullScreen, tr("&Full Screen"), {QKeySequence(Qt::Key_F11)});
    // Qt flips the check mark itself when the action is triggered; toggleFullScreen then sets it
    // from the window's real state.
    fullScreen->setCheckable(true);
    view->addAction(fullScreen);

    QMenu *help = bar->addMenu(tr("&Help"));
    // The first sequence is the primary one and the only one shortcutRows shows; the others just
    // work.
    help->addAction(makeAction(Command::Shortcuts, tr("&Keyboard Shortcuts"),
        // Typing "?" takes Shift on most layouts; some report the Shift with it.
        {QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Question),
            QKeySequence(Qt::CTRL | Qt::Key_Slash)}));
    return bar;
}

QAction *DesktopCommands::action(Command command) const
{
    for (const auto &[which, action] : m_actions) {
        if (which == command)
            return action;
    }
    return nullptr;
}

QList<QPair<QString, QString>> DesktopCommands::shortcutRows() const
{
    QList<QPair<QString, QString>> rows;
    for (const auto &[which, action] : m_actions) {
        // Only the primary shortcut is listed, and an action without one gets no row. The text
        // loses its menu marks, so "Se&ttings…" becomes "Settings"; text() returns a copy, so the
        // menu itself is unchanged.
        if (!action->shortcut().isEmpty())
            rows.append({describe(action->shortcut()), action->text().remove(QLatin1Char('&')).remove(QStringLiteral("…"))});
    }
    return rows;
}

void DesktopCommands::trigger(Command command)
{
    switch (command) {
    case Command::NewPrompt:
        newPrompt();
        break;
    case Command::SearchProjects:
        searchProjects();
        break;
    case Command::History:
        history();
        break;
    case Command::Settings:
        settings();
        break;
    case Command::SavePicture:
        savePicture();
        break;
    case Command::CopyPicture:
        copyPicture();
        break;
    case Command::FullScreen:
        toggleFullScreen();
        break;
    case Command::Shortcuts:
        showShortcuts();
        break;
    case Command::Quit:
        // Closing the window, not quitting outright, lets its close handling run. Closing the last
        // window also emits lastWindowClosed, on which ApplicationMain releases the watched jobs.
        if (m_window)
            m_window->close();
        break;
    }
}

// Clears what is presented over the stack and over its root before popping to the root. Nothing is
// animated, as the callers go on to use the returned screen at once. The result is null without a
// stack or with an empty one, and it may be another kind of screen than the create screen, so
// callers that need that type cast it.
ViewController *DesktopCommands::backToCreateScreen()
{
    NavigationController *stack = rootStack(m_window);
    if (!stack || stack->viewControllers().isEmpty())
        return nullptr;
    if (stack->presentedViewController())
        stack->dismiss(false);
    ViewController *root = stack->viewControllers().constFirst();
    if (root->presentedViewController())
        root->dismiss(false);
    stack->popToRootViewController(false);
    return root;
}

void DesktopCommands::newPrompt()
{
    auto *create = qobject_cast<CreateStyleViewController *>(backToCreateScreen());
    // The root can be the placeholder screen, in which case the command has no effect.
    if (!create)
        return;
    create->clearRromtTextAction();
    // Found by type and object name; without a match the prompt is still cleared and the focus
    // stays where it was.
    if (auto *field = create->findChild<PromptTextView *>(QStringLiteral("prompTextView")))
        field->setFocus(Qt::ShortcutFocusReason);
}

void DesktopCommands::searchProjects()
{
    NavigationController *stack = rootStack(m_window);
    auto *projects = stack ? qobject_cast<MyProjectsViewController *>(stack->topViewController()) : nullptr;
    // A projects screen that is on top with nothing presented over it is used as it stands, so its
    // state is kept. In all other cases the way leads back through the create screen.
    if (!projects || projects->presentedViewController()) {
        auto *create = qobject_cast<CreateStyleViewController *>(backToCreateScreen());
        if (!create)
            return;
        create->settingButtonAction();
        // The stack cannot be null here, since backToCreateScreen found a screen in the same one.
        // The top is read again because the button action is expected to have put the projects
        // screen there; the cast checks that it did.
        projects = qobject_cast<MyProjectsViewController *>(stack->topViewController());
    }
    if (!projects)
        return;
    // The search field takes the keys once the screen is in place.
    QTimer::singleShot(0, projects, [projects] {
        if (auto *field = projects->findChild<QLineEdit *>(QStringLiteral("projectsSearchField"))) {
            field->setFocus(Qt::ShortcutFocusReason);
            // With the old search text selected, typing replaces it.
            field->selectAll();
        }
    });
}

void DesktopCommands::history()
{
    if (auto *create = qobject_cast<CreateStyleViewController *>(backToCreateScreen()))
        create->promptHistoryAction();
}

void DesktopCommands::settings()
{
    NavigationController *stack = rootStack(m_window);
    // Settings already on top stays as it is, so pressing the shortcut repeatedly does not stack
    // copies. The screen is recognised by its object name, the same string it is instantiated with
    // below.
    if (!stack || qobject_cast<ViewController *>(stack->topViewController())
            && stack->topViewController()->objectName() == QLatin1String("SettingViewController"))
        return;
    // Settings is then pushed directly onto the root, whatever was open before.
    if (!backToCreateScreen())
        return;
    if (ViewController *screen = AppStoryboard(AppStoryboard::main).instantiate(QStringLiteral("SettingViewController")))
        stack->pushViewController(screen, false);
}

// Gives a null image when there is no picture to act on, and both callers test for that.
QImage DesktopCommands::shownPicture(ViewController *screen)
{
    if (!screen)
        return {};
    // The largest pager in sight holds the picture the screen is about.
    ImageStripView *largest = nullptr;
    for (ImageStripView *strip : screen->findChildren<ImageStripView *>()) {
        // Strips without a current page are skipped here, so the page can be dereferenced below.
        if (!strip->isVisible() || !strip->pageAtOffset())
            continue;
        // Compared by area: a pager of 600 by 400 (240000) beats a thumbnail row of 600 by 80
        // (48000). On a tie the first one found stays.
        if (!largest || strip->width() * strip->height() > largest->width() * largest->height())
            largest = strip;
    }
    if (!largest)
        return {};
    const ResultImageTile *tile = largest->tile(*largest->pageAtOffset());
    // A placeholder is not a result, so it must not be saved or copied.
    if (!tile || tile->isShowingPlaceholder())
        return {};
    return tile->image();
}

void DesktopCommands::savePicture()
{
    ViewController *top = Window::topMostViewController();
    if (auto *result = qobject_cast<SaveShareMediaViewController *>(top)) {
        // The result saves its own rendition, as its Save button does.
        result->saveWithLogo();
        // Without this return the shown picture would be saved a second time by the general path
        // below.
        return;
    }
    const QImage picture = shownPicture(top);
    if (picture.isNull())
        return;
    UiServices::photoLibrary().saveImage(picture, this, [](const std::optional<QString> &error) {
        // The same alert reports both outcomes: the error text if there is one, otherwise the
        // library's message for a saved picture.
        PlatformServices::alerts().present(AlertRequest {QStringLiteral("Save"),
            error ? *error : UiServices::photoLibrary().savedMessage(),
            {AlertAction {QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
    });
}

void DesktopCommands::copyPicture()
{
    const QImage picture = shownPicture(Window::topMostViewController());
    // With no picture the clipboard keeps what it held.
    if (!picture.isNull())
        UiServices::pasteboard().setImage(picture);
}

void DesktopCommands::toggleFullScreen()
{
    if (!m_window)
        return;
    if (m_window->isFullScreen())
        m_window->showNormal();
    else
        m_window->showFullScreen();
    // Setting the check mark does not emit triggered, so this does not call back into the command.
    if (QAction *fullScreen = action(Command::FullScreen))
        fullScreen->setChecked(m_window->isFullScreen());
}

void DesktopCommands::showShortcuts()
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    // The shortcut works as a switch: pressed while the overview is on top, it closes it instead
    // of presenting another.
    if (qobject_cast<ShortcutsViewController *>(top)) {
        top->dismiss(true);
        return;
    }
    top->present(new ShortcutsViewController(shortcutRows()), true);
}
