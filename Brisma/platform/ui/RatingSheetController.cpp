/*
 * Shows a rating card centred over a dimmed background and reports one number when the user leaves
 * it. viewDidLoad builds the card, and each star button feeds setRating, which redraws the row and
 * brings up the submit button. Both buttons end in finish, which lets only its first call through,
 * so the completion is handed over at most once. The card is placed by hand in resizeEvent, since
 * the controller itself has no layout here.
 */
#include "platform/ui/RatingSheetController.h"

#include "platform/ui/RoundedPanel.h"
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/ToolkitIcons.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 270;

// The colour goes into the style sheet as text, so the label keeps the one that was current when
// it was made.
QLabel *centredLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(ToolkitColors::current().textPrimary.name())
                             .arg(pixelSize)
                             .arg(bold ? 600 : 400));
    return label;
}

} // namespace

RatingSheetController::RatingSheetController(Completion completion, QWidget *keeper)
    : ViewController(keeper)
    , m_completion(std::move(completion))
{
    setObjectName(QStringLiteral("ratingSheet"));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void RatingSheetController::viewDidLoad()
{
    const auto &colors = ToolkitColors::current();
    auto *card = new RoundedPanel(colors.elevatedSurface, 14, this);
    card->setObjectName(QStringLiteral("ratingCard"));
    m_card = card;
    auto *column = new QVBoxLayout(card);
    // No side or bottom margins, so the separator and the buttons reach the edges of the card; the
    // hint text brings its own 16 pixels instead.
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(6);

    auto *icon = new QLabel(card);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(Window::applicationIcon().pixmap(60, 60));
    column->addWidget(icon);
    column->addWidget(centredLabel(QStringLiteral("Enjoying Tolvane.Ai?"), 17, true, card));
    auto *hint = centredLabel(QStringLiteral("Tap a star to rate it."), 13, false, card);
    hint->setContentsMargins(16, 0, 16, 0);
    column->addWidget(hint);

    auto *starRow = new QHBoxLayout;
    starRow->setContentsMargins(0, 4, 0, 12);
    starRow->addStretch();
    for (int stars = 1; stars <= 5; ++stars) {
        auto *star = new QToolButton(card);
        star->setObjectName(QStringLiteral("ratingStar%1").arg(stars));
        star->setAutoRaise(true);
        star->setCursor(Qt::PointingHandCursor);
        star->setIconSize(QSize(30, 30));
        star->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        // The number is captured by value, so each button keeps its own rating from 1 to 5 after
        // the loop ends.
        connect(star, &QToolButton::clicked, this, [this, stars] { setRating(stars); });
        starRow->addWidget(star);
        m_stars.append(star);
    }
    starRow->addStretch();
    column->addLayout(starRow);

    auto *line = new QWidget(card);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    // HexArgb keeps the alpha of the separator colour, which a plain name() would drop.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colors.separator.name(QColor::HexArgb)));
    column->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    const QString buttonStyle
        = QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: 17px;"
                         " font-weight: %2; height: 44px; }"
                         "QPushButton:pressed { background: %3; }");
    auto *notNow = new QPushButton(QStringLiteral("Not Now"), card);
    notNow->setObjectName(QStringLiteral("ratingNotNow"));
    // Alone in the row, this button touches both lower corners of the card, so it repeats the
    // card's radius of 14; otherwise its pressed background would stick out of the rounding.
    notNow->setStyleSheet(
        buttonStyle.arg(colors.accent.name()).arg(400).arg(colors.pressedSurface.name(QColor::HexArgb))
        + QStringLiteral(
            "QPushButton { border-bottom-left-radius: 14px; border-bottom-right-radius: 14px; }"));
    auto *submit = new QPushButton(QStringLiteral("Submit"), card);
    submit->setObjectName(QStringLiteral("ratingSubmit"));
    submit->setStyleSheet(
        buttonStyle.arg(colors.accent.name()).arg(600).arg(colors.pressedSurface.name(QColor::HexArgb))
        + QStringLiteral("QPushButton { border-bottom-right-radius: 14px; }"));
    // A hidden widget takes no room in the layout, so the other button fills the row until a star
    // is chosen.
    submit->hide();
    buttons->addWidget(notNow, 1);
    buttons->addWidget(submit, 1);
    column->addLayout(buttons);
    m_notNow = notNow;
    m_submit = submit;
    connect(notNow, &QPushButton::clicked, this, [this] { finish(0); });
    connect(submit, &QPushButton::clicked, this, [this] { finish(m_rating); });
    // Gives the stars their first icons, all empty; a rating of 0 leaves the submit button hidden.
    setRating(0);
}

QAbstractButton *RatingSheetController::starButton(int stars) const
{
    // Ratings count from 1 and the list from 0. Before viewDidLoad the list is empty, so the
    // result is null for any number.
    return stars >= 1 && stars <= m_stars.size() ? m_stars.at(stars - 1) : nullptr;
}

void RatingSheetController::setRating(int stars)
{
    // Values out of range are pulled in, so 7 becomes 5. A rating of 3 then fills the stars at
    // indexes 0, 1 and 2.
    m_rating = std::clamp(stars, 0, 5);
    const auto &colors = ToolkitColors::current();
    for (int i = 0; i < m_stars.size(); ++i) {
        const bool filled = i < m_rating;
        m_stars.at(i)->setIcon(ToolkitIcons::icon(
            filled ? ToolkitIcons::Glyph::StarFilled : ToolkitIcons::Glyph::Star, colors.accent, 30));
    }
    // isHidden tells whether the button itself was hidden, even while the sheet is not on screen
    // yet. It turns false after show(), so the style rule below is appended only once.
    if (m_submit && m_rating > 0 && m_submit->isHidden()) {
        // With a choice made, "Not Now" shares the row with "Submit".
        m_submit->show();
        // The appended rule comes last and so wins over the earlier radius; the right corner now
        // belongs to the submit button.
        m_notNow->setStyleSheet(
            m_notNow->styleSheet() + QStringLiteral("QPushButton { border-bottom-right-radius: 0px; }"));
    }
}

void RatingSheetController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (!m_card)
        return;
    // The labels wrap, so the height follows from the fixed width. In a window 390 wide the card
    // starts at (390 - 270) / 2 = 60.
    const int height = static_cast<RoundedPanel *>(m_card)->heightForWidth(cardWidth);
    m_card->setGeometry((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
}

void RatingSheetController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToolkitColors::current().dimming);
}

void RatingSheetController::finish(int stars)
{
    // The buttons can still be clicked while the sheet is being dismissed; a second click must not
    // report again.
    if (m_finished)
        return;
    m_finished = true;
    // The lambda holds copies of the completion and the stars instead of this, so it does not
    // depend on the sheet still existing when it runs.
    const auto completion = m_completion;
    auto handOver = [completion, stars] {
        if (completion)
            completion(stars);
    };
    // Without a presenter there is nothing to dismiss, so the result is handed over directly.
    if (presentingViewController())
        dismiss(true, handOver);
    else
        handOver();
}
