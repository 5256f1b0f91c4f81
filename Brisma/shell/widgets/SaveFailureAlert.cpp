/*
 * Builds the alert for a failed save and returns it for the caller to present.
 */
#include "shell/widgets/SaveFailureAlert.h"

#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"

AlertRequest SaveFailureAlert::request(const QString &title, const QString &message)
{
    AlertRequest request {
        title, message, {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}};
    // Only Denied adds the Settings button; with another status, Restricted included, the alert
    // has OK alone.
    if (UiServices::photoLibrary().authorizationStatus() == PhotoAuthorizationStatus::Denied) {
        request.actions.append(AlertAction {QStringLiteral("Settings"), AlertAction::Style::Default,
            [] { UiServices::urlOpener().openApplicationSettings(); }});
    }
    return request;
}
