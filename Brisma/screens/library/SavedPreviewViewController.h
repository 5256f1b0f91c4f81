#pragma once

#include "platform/ui/ViewController.h"
#include "shell/AppStoryboard.h"

#include <QPointer>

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

public Q_SLOTS:
    void closeBtnAction();

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    QWidget *m_card = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPointer<QMovie> m_movie;
};

BRISMA_STORYBOARD_SCREEN(main, SavedPreviewViewController)
