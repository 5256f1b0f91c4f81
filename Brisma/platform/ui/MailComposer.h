#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
class ViewController;

// What the composer opens with.
struct MailComposeRequest
{
    QStringList recipients;
    QString subject;
    QString body; // plain text
};

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// The in-app mail composer. The composer closes itself before the completion runs, so the caller
// has nothing to dismiss.
class MailComposer
{
public:
    using Completion = std::function<void(MailComposeResult result, const std::optional<QString> &error)>;

    virtual ~MailComposer() = default;

    // False when this installation has no way to send mail.
    virtual bool canSendMail() const = 0;
    // Opens the composer over `from`. Without a way to send mail the result is Failed. Nothing
    // runs once `context` is gone.
    virtual void present(
        ViewController *from, const MailComposeRequest &request, QObject *context, Completion completion)
        = 0;
};
