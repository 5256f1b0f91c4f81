#pragma once

#include "platform/ui/ViewController.h"
#include "screens/library/SettingType.h"
#include "shell/widgets/AppStoryboard.h"

class DocumentView;
class QLabel;
class QToolButton;

// One of the application's documents (privacy notice, terms of service, prompt guide), shown from
// the PDF among the application's resources under the title of its settings row.
class WebViewController : public ViewController
{
    Q_OBJECT

public:
    explicit WebViewController(QWidget *keeper = nullptr);

    // Set by the opener before the screen loads.
    SettingType settingType = SettingType::terms;
    QLabel *titleLabel = nullptr;
    DocumentView *policyWebView = nullptr;
    QToolButton *backButton = nullptr;

public Q_SLOTS:
    // Dismisses the screen when it was presented, else pops it.
    void backButtonAction();

protected:
    void viewDidLoad() override;

private:
    void applyColours();
};

BRISMA_STORYBOARD_SCREEN(main, WebViewController)
