#pragma once

#include "platform/ui/MailComposer.h"

// The in-app composer sending through the SMTP server of the deployment configuration. Without a
// server (or a sender address) this installation cannot send mail.
class SmtpMailComposer : public MailComposer
{
public:
    bool canSendMail() const override;
    void present(ViewController *from, const MailComposeRequest &request, QObject *context,
        Completion completion) override;

    // The sender address: the configured one, else the user name when it is an address.
    static QString senderAddress();
};
