#pragma once

#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

#include <QPointer>
#include <functional>

class QLabel;
class QMovie;
class QPushButton;

// The one-time hint shown over the result screen the first time a result is stored as a
// project: an animated arrow towards the projects button, closing itself after a few seconds.
class SavedPreviewViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr double autoCloseSeconds = 5.0;
    static QString defaultAnimationResource();

    explicit SavedPreviewViewController(QWidget *keeper = nullptr);

    // The animation shown; set before the screen loads (tests point it at a missing file).
    QString animationResource = defaultAnimationResource();

    QLabel *gifImageView = nullptr;
    QPushButton *closeBtn = nullptr;

    // Whether the animation was found and is playing.
    bool isShowingAnimation() const;

    // Runs once the hint has left the screen, however it was closed.
    std::function<void()> didClose;

public Q_SLOTS:
    void closeBtnAction();

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();
    // Closes the hint and nothing else: a screen that went up over it is not the hint's to close.
    void closeItself();

    QWidget *m_card = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPointer<QMovie> m_movie;
};

BRISMA_STORYBOARD_SCREEN(main, SavedPreviewViewController)
