#pragma once

#include "platform/ui/MailMessage.h"

#include <QByteArray>
#include <QUrl>
#include <optional>

// Sends a message through an SMTP server with libcurl. send blocks until the server answered and
// must run off the main thread. Failures come back as a message for the user; the password is
// never written anywhere.
class SmtpMailSender
{
public:
    struct Server
    {
        QUrl url; // smtp://host:port (STARTTLS) or smtps://host:port (TLS)
        QString user;
        QString password;
    };

    static std::optional<QString> send(const Server &server, const MailMessage &message);

    // The message in Internet message format: headers with no line breaks smuggled in, the
    // subject encoded when it is not ASCII, the body as UTF-8 in base64.
    static QByteArray compose(const MailMessage &message);
    // A plain address: local@domain, nothing that could end a header or an SMTP command.
    static bool isValidAddress(const QString &address);
    // Whether the connection must be encrypted: a password never crosses the network in clear,
    // except to this machine.
    static bool requiresEncryption(const Server &server);
};
