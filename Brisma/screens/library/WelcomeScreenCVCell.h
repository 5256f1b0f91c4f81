#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

class ImageView;
class QLabel;
class QPushButton;
class VideoPlayerView;

// The welcome tour's page: the introduction video over its still picture, the application's
// promise and the button that finishes the tour.
class WelcomeScreenCVCell : public CollectionViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("WelcomeScreenCVCell");
    static inline const QString videoResource = QStringLiteral(":/video/Comap 1_2.mp4");
    static inline const QString stillResource = QStringLiteral(":/images/settings/welcomeStill.jpg");
    static constexpr double appNameKerning = 1.33;
    static constexpr double buttonKerning = 1.5;

    explicit WelcomeScreenCVCell(QWidget *parent = nullptr);
    ~WelcomeScreenCVCell() override;

    ImageView *bgImageView = nullptr;
    QPushButton *continueBtn = nullptr;
    QLabel *appNameLbl = nullptr;
    QLabel *shadowImageView = nullptr;
    // Distance of the white shade from the page's bottom edge.
    int shadowImageBottomConstraint = 0;

    // The video being shown: the resource, the file the player reads, the player, and the layer
    // it plays in (hidden once the video has ended).
    QString avAvAsset;
    QString avPlayerItem;
    QPointer<VideoPlayerView> avPlayer;
    QWidget *avPlayerLayer = nullptr;

    // Plays the video from its start, after pausing and discarding the player of a previous
    // preparation. A video that is missing leaves the still picture alone.
    void prepareVideo(const QString &resourcePath = videoResource);
    // Stops the video where it is. The tour calls it as it leaves the screen: the media pipeline
    // must wind down while the event loop runs, before the page and its player are destroyed.
    void stopVideo();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void playerDidFinishPlaying();
    void discardPlayer();
    void layoutPage();
};
