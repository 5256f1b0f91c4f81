/*
 * Shows a card over a dimmed screen that asks for a rating, and ends in one of two ways. Either
 * the store page is opened, a preference is stored and the pop-up closes after a short delay, or
 * the user declines and it closes at once. Both ways share m_closing, which lets only the first of
 * them take effect. The card has no outer layout: resizeEvent places it and its close button by
 * hand, so the sizes there must fit the widgets built in viewDidLoad.
 */
#include "screens/library/CustomReviewPopUpViewController.h"

#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/MainQueue.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/ViewLayer.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 320;
constexpr int buttonHeight = 46;

} // namespace

CustomReviewPopUpViewController::CustomReviewPopUpViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("CustomReviewPopUpViewController"));
    // The screen below stays visible behind the half-transparent background set in viewDidLoad.
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void CustomReviewPopUpViewController::viewDidLoad()
{
    reviewPopUpView = new QWidget(this);
    reviewPopUpView->setObjectName(QStringLiteral("reviewPopUpView"));
    reviewPopUpView->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the dimming on this widget; a bare rule would be inherited by the
    // card and its labels too. An alpha of 140 out of 255 is about 55 percent.
    reviewPopUpView->setStyleSheet(QStringLiteral("#reviewPopUpView { background: rgba(0, 0, 0, 140); }"));

    containerPopUpView = new QWidget(reviewPopUpView);
    containerPopUpView->setObjectName(QStringLiteral("containerPopUpView"));
    containerPopUpView->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(containerPopUpView);
    column->setContentsMargins(24, 30, 24, 24);
    column->setSpacing(14);

    titleLabel = new QLabel(tr("Enjoying Tolvane.Ai?"), containerPopUpView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);

    descriptionLabel = new QLabel(containerPopUpView);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    column->addWidget(descriptionLabel);

    rateRequestLabel = new QLabel(containerPopUpView);
    rateRequestLabel->setObjectName(QStringLiteral("rateRequestLabel"));
    column->addWidget(rateRequestLabel);
    column->addSpacing(6);

    rateNowButton = new QPushButton(tr("Rate Now"), containerPopUpView);
    rateNowButton->setObjectName(QStringLiteral("rateNowButton"));
    rateNowButton->setCursor(Qt::PointingHandCursor);
    rateNowButton->setFixedHeight(buttonHeight);
    connect(rateNowButton, &QPushButton::clicked, this, &CustomReviewPopUpViewController::rateNowAction);
    column->addWidget(rateNowButton);

    // Left out of the column on purpose of placement: it sits in the card's corner, over the
    // layout's margin, and resizeEvent moves it there.
    closeButton = new QToolButton(containerPopUpView);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAccessibleName(tr("Not now"));
    closeButton->setFixedSize(36, 36);
    closeButton->setIconSize(QSize(18, 18));
    closeButton->setCursor(Qt::PointingHandCursor);
    connect(closeButton, &QToolButton::clicked, this, &CustomReviewPopUpViewController::dismissReviewPoUp);

    ViewLayer::applyShadow(containerPopUpView, Qt::black, QPointF(2.5, 4.3), 0.4, 5);
    applyColours();
    reviewPopUpView->show();
}

void CustomReviewPopUpViewController::rateNowAction()
{
    // The button can still be clicked during the closing delay; this keeps a second click from
    // opening the page again and asking for a second dismissal.
    if (m_closing)
        return;
    const QUrl address = DeploymentConfig::current().writeReviewUrl;
    UrlOpener &opener = UiServices::urlOpener();
    // Leaves before m_closing is set, so after a failed check the pop-up stays usable and both
    // buttons still work. An address without a scheme is refused as well, since it names nothing
    // that could open it.
    if (!address.isValid() || address.isEmpty() || address.scheme().isEmpty()
        || !opener.canOpenUrl(address)) {
        qCDebug(lcDiagnostics) << "the write-review address cannot be opened";
        return;
    }
    m_closing = true;
    opener.open(address, this);
    Helper::setValue(true, PreferenceKeys::isReviewCompleteWithSessionOfApp);
    // The pop-up stays up for closeDelaySeconds after the page was requested. During that time
    // m_closing is already true, so the close button does nothing.
    MainQueue::shared().asyncAfter(closeDelaySeconds, this, [this] { dismiss(true); });
}

void CustomReviewPopUpViewController::dismissReviewPoUp()
{
    if (m_closing)
        return;
    m_closing = true;
    // Set only when the user declines; rateNowAction stores its preference instead.
    Helper::shared().isNewSessionComplete = true;
    dismiss(true);
}

void CustomReviewPopUpViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the card, and the pointers below are null
    // until then.
    if (!isViewLoaded())
        return;
    reviewPopUpView->setGeometry(rect());
    // Leaves at least 20 pixels on each side: a width of 340 gives a card of 300 starting at 20,
    // while a width of 800 gives the full 320 starting at 240.
    const int cardW = qMin(cardWidth, width() - 40);
    // The title wraps, so the height has to be asked for the width just chosen; a narrower card
    // may need more lines.
    const int cardH = containerPopUpView->layout()->heightForWidth(cardW);
    containerPopUpView->setGeometry((width() - cardW) / 2, (height() - cardH) / 2, cardW, cardH);
    // On a 320 wide card the 36 wide button starts at 278, which leaves 6 pixels to the right
    // edge.
    closeButton->move(cardW - closeButton->width() - 6, 6);
    closeButton->raise();
}

void CustomReviewPopUpViewController::applyColours()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(containerPopUpView,
        QStringLiteral("#containerPopUpView { background: @bottomViewBgColor; border-radius: 7px; }"));

    T::styleLabel(titleLabel, AppColor::appTextWhiteColor, T::font(StandardSize::size23, true));

    AttributedText description;
    description.font = T::font(StandardSize::h4);
    description.alignment = Qt::AlignCenter;
    description.text = descriptionText;
    description.lineSpacing = 10;
    description.applyTo(descriptionLabel);

    // Starts as a copy, so alignment and line spacing stay equal in both texts; only wording and
    // font differ. Changes to the description above this line reach the request too.
    AttributedText request = description;
    request.text = rateRequestText;
    request.font = T::font(StandardSize::h4, true);
    request.applyTo(rateRequestLabel);
    for (QLabel *label : {descriptionLabel, rateRequestLabel})
        ThemeRoles::setTextColor(label, {AppColor::appTextWhiteColor});

    rateNowButton->setFont(T::font(StandardSize::h3, true));
    // White on the theme's red; the dark theme's red is light, so the fill is a deeper shade of it.
    const QString rateNow
        = QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 2px; }"
                         "QPushButton:pressed { background: %1; }");
    // Both placeholders in the template take the same colour, so the button looks the same while
    // pressed. The second sheet is the one for the dark theme, with the deeper red.
    ThemeRoles::setStyleSheet(
        rateNowButton, rateNow.arg(QStringLiteral("@appRed")), rateNow.arg(QStringLiteral("@appRed*145")));
    ThemeRoles::setIcon(closeButton, {AppColor::appTextGray}, [](const QColor &colour) {
        return ResultScreenIcons::icon(ResultScreenIcons::Glyph::close, colour, 18);
    });
    closeButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
}
