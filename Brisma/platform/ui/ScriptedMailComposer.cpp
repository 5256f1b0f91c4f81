/*
 * Records each mail request, settles its result at once and delivers it later on the main queue;
 * with nothing scripted the user cancels.
 */
#include "platform/ui/ScriptedMailComposer.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

void ScriptedMailComposer::present(
    ViewController *, const MailComposeRequest &request, QObject *context, Completion completion)
{
    m_requests.append(request);
    MailComposeResult result = MailComposeResult::Cancelled;
    std::optional<QString> error;
    // Failure takes precedence over the script, and a scripted result stays queued for a later
    // request.
    if (!m_canSend) {
        result = MailComposeResult::Failed;
        error = QStringLiteral("Mail is not set up on this device.");
    } else if (!m_results.isEmpty()) {
        result = m_results.takeFirst();
    }
    MainQueue::shared().async(context ? context : QCoreApplication::instance(), [completion, result, error] {
        if (completion)
            completion(result, error);
    });
}
