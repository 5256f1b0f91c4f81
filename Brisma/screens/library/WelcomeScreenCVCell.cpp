#include "screens/library/WelcomeScreenCVCell.h"

#include "platform/Diagnostics.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/VideoPlayerView.h"
#include "screens/library/BundledMediaFile.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int sidePadding = 24;
constexpr int buttonHeight = 54;
constexpr int bottomPadding = 40;
// The most of the picture's lower edge the shade fades into white.
constexpr int maximumFade = 72;
// Between the picture's lower edge and the text.
constexpr int pictureGap = 16;

QFont themeFont(FontName name, double points)
{
    return Font {FontType::installed(name), FontSize::custom(points)}.instance();
}

} // namespace

WelcomeScreenCVCell::WelcomeScreenCVCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    setObjectName(identifier);

    bgImageView = new ImageView(this);
    bgImageView->setObjectName(QStringLiteral("bgImageView"));
    // Fitted like the video over it, whose last frame it is.
    bgImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    bgImageView->setLimitedToOwnPixels(true);
    bgImageView->setBackgroundColor(QColor(0x0c, 0x0b, 0x1a));
    bgImageView->setImage(QImage(stillResource));

    avPlayerLayer = new QWidget(this);
    avPlayerLayer->setObjectName(QStringLiteral("avPlayerLayer"));
    avPlayerLayer->hide();

    shadowImageView = new QLabel(this);
    shadowImageView->setObjectName(QStringLiteral("shadowImageView"));

    appNameLbl = new QLabel(this);
    appNameLbl->setObjectName(QStringLiteral("appNameLbl"));
    appNameLbl->setWordWrap(true);
    appNameLbl->setAlignment(Qt::AlignCenter);
    appNameLbl->setTextFormat(Qt::RichText);
    QFont nameFont = themeFont(FontName::myRiadBold, 27);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, appNameKerning);
    appNameLbl->setFont(nameFont);
    const QColor red = AppColor::color(AppColor::appRed, UserInterfaceStyle::Light);
    appNameLbl->setText(QStringLiteral("<span style=\"color: #000000;\">Turn your words into art with </span>"
                                       "<span style=\"color: %1;\">Tolvane.Ai</span>")
                            .arg(red.name()));

    continueBtn = new QPushButton(tr("Get Started"), this);
    continueBtn->setObjectName(QStringLiteral("continueBtn"));
    continueBtn->setCursor(Qt::PointingHandCursor);
    QFont buttonFont = themeFont(FontName::myRiadSemiBold, 18);
    buttonFont.setLetterSpacing(QFont::AbsoluteSpacing, buttonKerning);
    continueBtn->setFont(buttonFont);
    continueBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: #000000; background: #FFD43B; border: none;"
                       " border-radius: %1px; }"
                       "QPushButton:pressed { background: #F0C020; }")
            .arg(buttonHeight / 2));
}

WelcomeScreenCVCell::~WelcomeScreenCVCell()
{
    discardPlayer();
}

void WelcomeScreenCVCell::discardPlayer()
{
    if (!avPlayer)
        return;
    avPlayer->pause();
    avPlayer->disconnect(this);
    delete avPlayer.data();
}

void WelcomeScreenCVCell::prepareVideo(const QString &resourcePath)
{
    discardPlayer();
    avAvAsset = resourcePath;
    avPlayerItem.clear();
    avPlayerLayer->hide();

    const std::optional<QString> file = BundledMediaFile::localPath(resourcePath);
    if (!file) {
        qCDebug(lcDiagnostics) << "no welcome video at" << resourcePath;
        return;
    }
    avPlayerItem = *file;
    avPlayer = new VideoPlayerView(avPlayerLayer);
    avPlayer->setObjectName(QStringLiteral("avPlayer"));
    avPlayer->setContentMode(VideoSurfaceView::ContentMode::AspectFit);
    avPlayer->setMuted(true);
    avPlayer->setGeometry(avPlayerLayer->rect());
    avPlayer->show();
    connect(avPlayer, &VideoPlayerView::didPlayToEnd, this, &WelcomeScreenCVCell::playerDidFinishPlaying);
    connect(avPlayer, &VideoPlayerView::playbackFailed, this, [this](const QString &message) {
        qCDebug(lcDiagnostics) << "welcome video failed:" << message;
        avPlayerLayer->hide();
    });
    if (!avPlayer->play(avPlayerItem)) {
        discardPlayer();
        return;
    }
    avPlayer->seekToStart();
    avPlayerLayer->show();
}

void WelcomeScreenCVCell::stopVideo()
{
    if (avPlayer)
        avPlayer->stop();
}

void WelcomeScreenCVCell::playerDidFinishPlaying()
{
    // The still picture under the layer is the video's last frame.
    avPlayerLayer->hide();
}

void WelcomeScreenCVCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    layoutPage();
}

void WelcomeScreenCVCell::layoutPage()
{
    const QRect bounds = rect();
    const int contentWidth = bounds.width() - 2 * sidePadding;
    // On a wide window the button keeps a form's width, in the middle.
    const int buttonWidth = std::min(contentWidth, int(AdaptiveColumns::readableWidth));
    continueBtn->setGeometry((bounds.width() - buttonWidth) / 2, bounds.height() - bottomPadding - buttonHeight,
        buttonWidth, buttonHeight);
    const int labelHeight = appNameLbl->heightForWidth(contentWidth);
    // Room between the text and the button for the page indicator.
    appNameLbl->setGeometry(sidePadding, continueBtn->y() - 44 - labelHeight, contentWidth, labelHeight);

    // The picture takes what the text leaves above it, shown whole: on a short window (large text,
    // a small screen) it is the picture that gets smaller, never the text that goes over it.
    const QRect picture(0, 0, bounds.width(), std::max(0, appNameLbl->y() - pictureGap));
    bgImageView->setGeometry(picture);
    avPlayerLayer->setGeometry(picture);
    if (avPlayer)
        avPlayer->setGeometry(avPlayerLayer->rect());

    // The white shade fades the picture's lower edge into the white the text sits on, down to the
    // bottom of the page.
    const int fade = std::min(maximumFade, picture.height() / 6);
    const int shadeTop = picture.bottom() + 1 - fade;
    const int shadeHeight = std::max(1, bounds.height() - shadowImageBottomConstraint - shadeTop);
    shadowImageView->setGeometry(0, shadeTop, bounds.width(), shadeHeight);
    shadowImageView->setStyleSheet(
        QStringLiteral("#shadowImageView { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
                       " stop: 0 rgba(255, 255, 255, 0), stop: %1 #ffffff, stop: 1 #ffffff); }")
            .arg(std::clamp(double(fade) / shadeHeight, 0.0, 1.0)));
}
