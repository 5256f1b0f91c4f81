#pragma once

#include <memory>

class AlertPresenter;
class DesktopColorScheme;
class ReviewRequester;
class SharePresenter;

// The platform services that talk to the outside world, chosen once at start: the widget
// implementations in the application, console ones on the command line, doubles in tests.
// Until one is installed, each service is a silent one that shows nothing.
class PlatformServices
{
public:
    static AlertPresenter &alerts();
    static void setAlerts(std::shared_ptr<AlertPresenter> presenter);

    static SharePresenter &shareSheet();
    static void setShareSheet(std::shared_ptr<SharePresenter> presenter);

    // Silent: the desktop is said to prefer nothing.
    static DesktopColorScheme &desktopColorScheme();
    static void setDesktopColorScheme(std::shared_ptr<DesktopColorScheme> scheme);

    static ReviewRequester &reviewRequester();
    static void setReviewRequester(std::shared_ptr<ReviewRequester> requester);
};
