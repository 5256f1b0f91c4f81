/*
 * Shows one result picture with buttons to go back, save and share. The tile holds the picture and
 * is also the source for saving: the save button reads the image from it and passes it to the
 * photo library, whose answer imageDidFinishSaving turns into an alert. The share button presents
 * a further screen over this one. Colours are applied at the end of viewDidLoad and again on a
 * trait change, because some of them are stored as fixed values.
 */
#include "screens/library/ResultPreviewViewController.h"

#include "platform/AlertPresenter.h"
#include "platform/PlatformServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ReadableColumn.h"
#include "platform/ui/UiServices.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/SaveFailureAlert.h"

#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Given to both pill buttons by applyColours; viewDidLoad sets no height for them.
constexpr int buttonHeight = 48;

// An alert with a single OK button that has no action attached. It serves for a missing picture
// and for a finished save; a failed save gets its request from SaveFailureAlert instead.
void showAlert(const QString &title, const QString &message)
{
    PlatformServices::alerts().present(
        AlertRequest {title, message, {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
}

} // namespace

ResultPreviewViewController::ResultPreviewViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("ResultPreviewViewController"));
}

void ResultPreviewViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->setSpacing(16);

    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setAccessibleName(tr("Back"));
    backButton->setFixedSize(44, 44);
    backButton->setIconSize(QSize(24, 24));
    connect(backButton, &QToolButton::clicked, this, &ResultPreviewViewController::backButtonAction);
    layout->addWidget(backButton, 0, Qt::AlignLeft);

    styleOutputImageView = new ResultImageTile(this);
    styleOutputImageView->setObjectName(QStringLiteral("styleOutputImageView"));
    styleOutputImageView->setCornerRadius(16);
    // The stretch of 1 gives the tile the height left over by the back button and the bottom row.
    layout->addWidget(styleOutputImageView, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    saveMediaButton = new QPushButton(tr("Save"), this);
    saveMediaButton->setObjectName(QStringLiteral("saveMediaButton"));
    shareMediaButton = new QPushButton(tr("Share"), this);
    shareMediaButton->setObjectName(QStringLiteral("shareMediaButton"));
    for (QPushButton *button : {saveMediaButton, shareMediaButton}) {
        button->setCursor(Qt::PointingHandCursor);
        // Equal stretch factors share the row evenly, whatever the length of the translated
        // titles.
        row->addWidget(button, 1);
    }
    connect(
        saveMediaButton, &QPushButton::clicked, this, &ResultPreviewViewController::saveMediaInGalleryAction);
    connect(
        shareMediaButton, &QPushButton::clicked, this, &ResultPreviewViewController::shareMediaOptionAction);
    layout->addLayout(row);
    // Comes last because it styles the buttons and the tile without checking their pointers.
    applyColours();
}

void ResultPreviewViewController::backButtonAction()
{
    // Outside a navigation controller there is nothing to pop, and the button does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void ResultPreviewViewController::saveMediaInGalleryAction()
{
    const QImage image = styleOutputImageView->image();
    // While a picture is loading, image() returns the placeholder, which is not null. Without the
    // second test the placeholder itself would be saved as the result.
    if (image.isNull() || styleOutputImageView->isShowingPlaceholder()) {
        showAlert(QStringLiteral("Save error"), QStringLiteral("No image to save"));
        return;
    }
    // The outcome arrives through the callback, so no success message is shown here.
    UiServices::photoLibrary().saveImage(
        image, this, [this](const std::optional<QString> &error) { imageDidFinishSaving(error); });
}

void ResultPreviewViewController::imageDidFinishSaving(const std::optional<QString> &error)
{
    // An empty optional means the picture was saved; otherwise it holds the error text for the
    // failure alert.
    if (error)
        PlatformServices::alerts().present(SaveFailureAlert::request(QStringLiteral("Save error"), *error));
    else
        showAlert(QStringLiteral("Saved!"), QStringLiteral("Your AI image has been saved to your photos."));
}

void ResultPreviewViewController::shareMediaOptionAction()
{
    auto *result = AppStoryboard(AppStoryboard::main).instantiate<SaveShareMediaViewController>();
    // If the storyboard gives no screen, the tap has no effect.
    if (!result)
        return;
    // Set before present, so that the share screen already has this style when it is shown. The
    // style leaves the current screen visible underneath.
    result->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    present(result, false);
}

void ResultPreviewViewController::traitCollectionDidChange()
{
    // The widgets are null until the view has loaded, and applyColours uses them directly.
    if (isViewLoaded())
        applyColours();
}

void ResultPreviewViewController::applyColours()
{
    using T = ResultScreenTheme;
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor},
        [](const QColor &colour) { return ResultScreenIcons::icon(ResultScreenIcons::Glyph::back, colour); });
    backButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The tile keeps a plain colour value that does not follow the theme by itself, so this has to
    // run again after a change.
    styleOutputImageView->setBackgroundColour(T::colour(this, AppColor::appGrayBackground));
    // The titles stay white in both themes, so the pills get fills of their own.
    T::stylePillButton(saveMediaButton, QStringLiteral("white"), QStringLiteral("@startImageBorderColor"),
        QStringLiteral("@startImageBGColor"), buttonHeight);
    T::stylePillButton(shareMediaButton, QStringLiteral("white"), QStringLiteral("@appBlueColor"),
        QStringLiteral("@appBlueColor"), buttonHeight, QStringLiteral("@appBlueColor*145"));
    // The icons are drawn in fixed white to match the titles.
    saveMediaButton->setIcon(ResultScreenIcons::icon(ResultScreenIcons::Glyph::save, Qt::white, 20));
    shareMediaButton->setIcon(ResultScreenIcons::icon(ResultScreenIcons::Glyph::share, Qt::white, 20));
    for (QPushButton *button : {saveMediaButton, shareMediaButton})
        button->setFont(T::font(StandardSize::h3, true));
    // The screen's own background comes from paintEvent, not from a style sheet, so a new colour
    // needs a repaint.
    update();
}

void ResultPreviewViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is looked up on each paint, so no stored copy can go stale when the theme
    // changes.
    painter.fillRect(rect(), ResultScreenTheme::colour(this, AppColor::appBackground));
}
