#pragma once

#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

class QLabel;
class QPushButton;
class QToolButton;

// A pop-up over the current screen that asks the user to rate the application on the store.
class CustomReviewPopUpViewController : public ViewController
{
    Q_OBJECT

public:
    static inline const QString descriptionText = QStringLiteral(
        "This app was made by a couple of regular\nguys doing our best to give you the best\nAi experience ");
    static inline const QString rateRequestText
        = QStringLiteral("If you enjoy it, would you mind rating us on the store? It only takes a moment.");
    // The pop-up closes this long after the store page was opened.
    static constexpr double closeDelaySeconds = 0.1;

    explicit CustomReviewPopUpViewController(QWidget *keeper = nullptr);

    QWidget *reviewPopUpView = nullptr;
    QWidget *containerPopUpView = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLabel *rateRequestLabel = nullptr;
    QPushButton *rateNowButton = nullptr;
    QToolButton *closeButton = nullptr;

public Q_SLOTS:
    // Opens the store's write-review page when it can be opened, remembers that the review was
    // given and closes shortly after; otherwise the pop-up stays.
    void rateNowAction();
    // Closes the pop-up; the run then counts as an application session.
    void dismissReviewPoUp();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColours();

    bool m_closing = false;
};

BRISMA_STORYBOARD_SCREEN(main, CustomReviewPopUpViewController)
