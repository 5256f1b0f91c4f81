/*
 * Records each request and answers it from one queue of scripted results, shared by opening and
 * saving: the first result scripted goes to the first request of either kind.
 */
#include "platform/ui/ScriptedFileChooser.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

void ScriptedFileChooser::chooseFileToOpen(
    QWidget *, const QString &title, const QString &nameFilter, QObject *context, Completion completion)
{
    m_requests.append({false, title, {}, nameFilter});
    answer(context, std::move(completion));
}

void ScriptedFileChooser::chooseFileToSave(QWidget *, const QString &title, const QString &suggestedName,
    const QString &nameFilter, QObject *context, Completion completion)
{
    m_requests.append({true, title, suggestedName, nameFilter});
    answer(context, std::move(completion));
}

void ScriptedFileChooser::answer(QObject *context, Completion completion)
{
    // Without a scripted answer the user cancels, as closing the dialog would.
    const std::optional<QString> path = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    // The path is taken before posting, so requests keep their answers in the order they were
    // made. The context, or else the application, is the object the call is tied to.
    MainQueue::shared().async(context ? context : QCoreApplication::instance(), [completion, path] {
        if (completion)
            completion(path);
    });
}
