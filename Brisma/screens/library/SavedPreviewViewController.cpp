/*
 * Lays a centred card over a dimmed background and plays an animation in it when the resource can
 * be read. viewDidLoad builds and colours the widgets, then tries the animation; only a movie that
 * loads starts the closing timer. The timer and the close button both go through closeItself, and
 * once the screen has gone viewDidDisappear hands control back through didClose.
 */
#include "screens/library/SavedPreviewViewController.h"

#include "platform/MainQueue.h"
#include "platform/ui/ReadableColumn.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"

#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QString SavedPreviewViewController::defaultAnimationResource()
{
    return QStringLiteral(":/images/results/arrowgif.gif");
}

SavedPreviewViewController::SavedPreviewViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("SavedPreviewViewController"));
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

bool SavedPreviewViewController::isShowingAnimation() const
{
    // A missing or unreadable resource leaves m_movie null, which counts as not showing; so does a
    // movie that is paused or stopped.
    return m_movie && m_movie->state() == QMovie::Running;
}

void SavedPreviewViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 0, 32, 0);
    outer->addStretch(1);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("savedPreviewCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(24, 16, 24, 24);
    card->setSpacing(10);

    closeBtn = new QPushButton(QStringLiteral("✕"), m_card);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    closeBtn->setAccessibleName(tr("Close"));
    closeBtn->setCursor(Qt::PointingHandCursor);
    closeBtn->setFixedSize(32, 32);
    connect(closeBtn, &QPushButton::clicked, this, &SavedPreviewViewController::closeBtnAction);
    card->addWidget(closeBtn, 0, Qt::AlignRight);

    gifImageView = new QLabel(m_card);
    gifImageView->setObjectName(QStringLiteral("gifImageView"));
    gifImageView->setFixedSize(160, 160);
    gifImageView->setAlignment(Qt::AlignCenter);
    gifImageView->setScaledContents(true);
    card->addWidget(gifImageView, 0, Qt::AlignHCenter);

    m_titleLabel = new QLabel(tr("Saved to My Projects"), m_card);
    m_titleLabel->setObjectName(QStringLiteral("savedPreviewTitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    card->addWidget(m_titleLabel);

    m_messageLabel = new QLabel(
        tr("Every picture you create is kept in your projects. Open them from the top of the home screen."),
        m_card);
    m_messageLabel->setObjectName(QStringLiteral("savedPreviewMessageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    card->addWidget(m_messageLabel);

    outer->addWidget(m_card);
    outer->addStretch(1);
    // Colouring comes before the animation is tried, because either early return below would
    // otherwise leave the card unstyled.
    applyColours();

    // Without the animation there is nothing to look at for five seconds: the hint then waits
    // for the user to close it.
    if (!QFile::exists(animationResource))
        return;
    // QLabel::setMovie takes no ownership, so the movie is made a child of the screen and is
    // destroyed with it.
    auto *movie = new QMovie(animationResource, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return;
    }
    m_movie = movie;
    gifImageView->setMovie(movie);
    movie->start();
    MainQueue::shared().asyncAfter(autoCloseSeconds, this, [this] { closeItself(); });
}

void SavedPreviewViewController::closeBtnAction()
{
    closeItself();
}

void SavedPreviewViewController::closeItself()
{
    // Nothing happens while a dismissal is under way, while another screen is up over the hint, or
    // when the hint is not presented. The timer fires once, so if it runs out beneath another
    // screen the hint stays until its button is pressed.
    if (isBeingDismissed() || presentedViewController() || !presentingViewController())
        return;
    dismiss(true);
}

void SavedPreviewViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // The member is emptied before the call, so a second disappearance runs nothing.
    if (auto closed = std::exchange(didClose, {}))
        closed();
}

void SavedPreviewViewController::applyColours()
{
    // The selector must match the object name given in viewDidLoad; it also keeps the border and
    // fill off the card's children.
    ThemeRoles::setStyleSheet(m_card,
        QStringLiteral(
            "#savedPreviewCard { background: @bottomViewBgColor; border: 1px solid @startImageBorderColor;"
            " border-radius: 20px; }"));
    ThemeRoles::setStyleSheet(closeBtn,
        QStringLiteral("QPushButton { color: @appTextTitleColor; background: transparent; border: none; "
                       "font-size: 18px; }"));
    ResultScreenTheme::styleLabel(
        m_titleLabel, AppColor::appTextTitleColor, ResultScreenTheme::font(StandardSize::h1, true));
    ResultScreenTheme::styleLabel(
        m_messageLabel, AppColor::appTextGray, ResultScreenTheme::font(StandardSize::h4));
}

void SavedPreviewViewController::paintEvent(QPaintEvent *)
{
    // Shown over the result screen: dim it so the hint reads as a layer above.
    QPainter painter(this);
    // Alpha 150 of 255 hides about 59 % of what lies behind. Children paint after their parent, so
    // the card itself is not dimmed.
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}
