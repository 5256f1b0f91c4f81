#include "platform/sdk/StandInPushNotificationSdk.h"

#include "platform/AlertPresenter.h"
#include "platform/Diagnostics.h"
#include "platform/PlatformServices.h"

#include <memory>

void StandInPushNotificationSdk::setLogLevel(int logLevel, int visualLogLevel)
{
    qCDebug(lcDiagnostics) << "push log levels" << logLevel << visualLogLevel;
}

void StandInPushNotificationSdk::initialize(const QVariantMap &launchOptions)
{
    qCDebug(lcDiagnostics) << "push initialised with" << launchOptions.size() << "launch options";
}

void StandInPushNotificationSdk::setAppId(const QString &appId)
{
    // The identifier is not secret, but it says nothing useful in the log either.
    qCDebug(lcDiagnostics) << "push application identifier set:" << !appId.isEmpty();
}

void StandInPushNotificationSdk::promptForPushNotifications(std::function<void(bool accepted)> answer)
{
    // Each button answers once; the shared flag keeps a second press from answering again.
    auto answered = std::make_shared<bool>(false);
    const auto reply = [answer, answered](bool accepted) {
        return [answer, answered, accepted] {
            if (*answered || !answer)
                return;
            *answered = true;
            answer(accepted);
        };
    };
    AlertRequest request;
    request.title = QStringLiteral("\"Tolvane.Ai\" Would Like to Send You Notifications");
    request.message = QStringLiteral("Notifications may include alerts, sounds and icon badges.");
    request.actions = {
        AlertAction {QStringLiteral("Don't Allow"), AlertAction::Style::Cancel, reply(false)},
        AlertAction {QStringLiteral("Allow"), AlertAction::Style::Default, reply(true)},
    };
    PlatformServices::alerts().present(request);
}
