#pragma once

#include "platform/ui/MailComposer.h"

#include <QList>

// Test double for the mail composer: whether mail can be sent is settable, the user's finish is
// scripted, and every request is recorded. The result comes later on the main queue.
class ScriptedMailComposer : public MailComposer
{
public:
    bool canSendMail() const override { return m_canSend; }
    void present(ViewController *from, const MailComposeRequest &request, QObject *context,
        Completion completion) override;

    void setCanSendMail(bool canSend) { m_canSend = canSend; }
    void finishNextWith(MailComposeResult result) { m_results.append(result); }
    QList<MailComposeRequest> requests() const { return m_requests; }

private:
    bool m_canSend = true;
    QList<MailComposeResult> m_results;
    QList<MailComposeRequest> m_requests;
};
