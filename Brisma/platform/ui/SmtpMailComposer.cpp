/*
 * Decides whether the deployment configuration allows sending mail and, if so, presents a compose
 * screen wired to an SMTP sender. The configuration is read again on each call, so canSendMail and
 * present reflect its current values. present passes the screen a sending function bound to the
 * server settings, and a wrapped completion that also serves the path where mail cannot be sent.
 */
#include "platform/ui/SmtpMailComposer.h"

#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/SmtpMailSender.h"
#include "platform/ui/ViewController.h"

#include <QCoreApplication>
#include <QPointer>

QString SmtpMailComposer::senderAddress()
{
    const auto &config = DeploymentConfig::current();
    if (!config.mailFrom.isEmpty())
        return config.mailFrom;
    return SmtpMailSender::isValidAddress(config.smtpUser) ? config.smtpUser : QString();
}

bool SmtpMailComposer::canSendMail() const
{
    const QUrl url = DeploymentConfig::current().smtpUrl;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("smtp") || scheme == QLatin1String("smtps"))
        && SmtpMailSender::isValidAddress(senderAddress());
}

void SmtpMailComposer::present(
    ViewController *from, const MailComposeRequest &request, QObject *context, Completion completion)
{
    // A null context means the completion is not tied to any object, while a context destroyed in
    // the meantime suppresses it. A QPointer is null in both cases, so hadContext records which
    // one applies.
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    auto deliver
        = [guard, hadContext, completion](MailComposeResult result, const std::optional<QString> &error) {
              if ((hadContext && !guard) || !completion)
                  return;
              completion(result, error);
          };
    if (!canSendMail() || !from) {
        // The failure is queued, not delivered directly from here, and takes the same guarded path
        // as a normal result.
        MainQueue::shared().async(QCoreApplication::instance(), [deliver] {
            deliver(MailComposeResult::Failed, QStringLiteral("Mail is not set up on this device."));
        });
        return;
    }
    const auto &config = DeploymentConfig::current();
    const SmtpMailSender::Server server {config.smtpUrl, config.smtpUser, config.smtpPassword};
    // The server settings are captured by value, so this composer keeps using them even if the
    // configuration changes while it is open.
    auto sender = [server](const MailMessage &message) { return SmtpMailSender::send(server, message); };
    from->present(new MailComposeController(request, senderAddress(), sender, deliver), true);
}
