/*
 * Shows the prompt history as a sheet that slides up over a dimmed background, with search,
 * clearing with undo, and a tap that hands a prompt to the delegate. The view model holds the
 * history and the current matches; reloadHistory() brings the table and the empty message in line
 * with it. The sheet's place comes from historyContainerBottomConstraint, which the slides move,
 * and m_translation, which a drag moves, and placeSheet() adds them up. A tap outside, a chosen
 * row or a long enough drag closes the sheet, and m_closing keeps a second close from starting.
 */
#include "screens/library/PromptHistoryViewController.h"

#include "platform/AlertPresenter.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/library/PromptHistoryTableCell.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/UndoToast.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "store/LocalDataManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The cell is registered and dequeued under this same name.
const QString cellIdentifier = QStringLiteral("PromptHistoryTableCell");
constexpr int sheetCornerRadius = 24;
// The sheet covers this share of the screen's height.
constexpr double sheetHeightShare = 0.68;
constexpr double dimmingShade = 0.55;

} // namespace

PromptHistoryViewController::PromptHistoryViewController(QWidget *keeper)
    : ViewController(keeper)
    , promptHistoryVM(new PromptHistoryViewModel(this))
{
    setObjectName(QStringLiteral("PromptHistoryViewController"));
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
}

// The widgets have to exist before applyLook(), which uses them without a check, and the data
// source has to be set before reloadHistory() makes the table ask for rows. The last two calls
// leave the background clear and the sheet at its starting place, ready for the slide in
// viewDidAppear().
void PromptHistoryViewController::viewDidLoad()
{
    transparentBackgroundView = new QWidget(this);
    transparentBackgroundView->setObjectName(QStringLiteral("transparentBackgroundView"));
    transparentBackgroundView->setAttribute(Qt::WA_StyledBackground);
    // This object watches both the background and the sheet, and eventFilter() tells them apart:
    // one takes taps that close, the other takes drags.
    transparentBackgroundView->installEventFilter(this);

    promptHistoryContainerView = new QWidget(this);
    promptHistoryContainerView->setObjectName(QStringLiteral("promptHistoryContainerView"));
    promptHistoryContainerView->setAttribute(Qt::WA_StyledBackground);
    promptHistoryContainerView->installEventFilter(this);
    auto *column = new QVBoxLayout(promptHistoryContainerView);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);

    auto *grabber = new QWidget(promptHistoryContainerView);
    grabber->setObjectName(QStringLiteral("grabber"));
    grabber->setAttribute(Qt::WA_StyledBackground);
    // Lets a press on the grabber fall through to the sheet below it, where eventFilter() can
    // start a drag. The title label does the same.
    grabber->setAttribute(Qt::WA_TransparentForMouseEvents);
    grabber->setFixedSize(40, 5);
    column->addWidget(grabber, 0, Qt::AlignHCenter);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 6, 20, 6);
    titleLabel = new QLabel(promptHistoryContainerView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    clearAllButton = new QPushButton(tr("Clear all"), promptHistoryContainerView);
    clearAllButton->setObjectName(QStringLiteral("clearAllButton"));
    clearAllButton->setCursor(Qt::PointingHandCursor);
    connect(clearAllButton, &QPushButton::clicked, this, &PromptHistoryViewController::clearAllAction);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(clearAllButton);
    column->addLayout(bar);

    searchField = new QLineEdit(promptHistoryContainerView);
    searchField->setObjectName(QStringLiteral("historySearchField"));
    searchField->setPlaceholderText(tr("Search your prompts"));
    searchField->setClearButtonEnabled(true);
    searchField->setAccessibleName(tr("Search the history"));
    // The search runs first because reloadHistory() reads its result through historyCount().
    connect(searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        promptHistoryVM->search(text);
        reloadHistory();
    });
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 4);
    searchRow->addWidget(searchField);
    column->addLayout(searchRow);

    promptListTableView = new TableView(promptHistoryContainerView);

    promptListTableView->setAccessibleName(tr("Prompt history"));
    promptListTableView->setObjectName(QStringLiteral("promptListTableView"));
    promptListTableView->registerCell<PromptHistoryTableCell>(cellIdentifier);
    promptListTableView->setRowHeight(TableView::automaticDimension);
    promptListTableView->setEstimatedRowHeight(estimatedRowHeight);
    promptListTableView->setSeparatorInset(20);
    promptListTableView->setDataSource(this);
    promptListTableView->setDelegate(this);
    column->addWidget(promptListTableView, 1);

    applyLook();
    reloadHistory();
    setDimmingAlpha(0.0);
    placeSheet();
}

void PromptHistoryViewController::viewWillAppear(bool)
{
    ThemeManager::applyCurrentTheme(this);
}

// Slides in once: m_slidIn keeps a later appearance from playing the slide again. A constraint of
// 0 rests the sheet's lower edge on the bottom of the screen.
void PromptHistoryViewController::viewDidAppear(bool)
{
    if (m_slidIn)
        return;
    m_slidIn = true;
    setDimmingAlpha(0.0);
    animateSheet(slideSeconds, 0, 1.0, {});
}

// Counts the entries left by the search, not the whole history. The row count, the bounds checks
// and the empty message all go by this number.
int PromptHistoryViewController::historyCount() const
{
    return promptHistoryVM ? promptHistoryVM->shownCount() : 0;
}

// The label is not kept in a field: the table's background view is the one record of it, and null
// means that no label is in place.
QLabel *PromptHistoryViewController::emptyStateLabel() const
{
    return promptListTableView ? qobject_cast<QLabel *>(promptListTableView->backgroundView()) : nullptr;
}

// Sets the background message and the separators first, then reloads the rows. An existing empty
// label is used again, so typing through several searches without matches just rewrites its text.
void PromptHistoryViewController::reloadHistory()
{
    if (historyCount() > 0) {
        promptListTableView->setBackgroundView(nullptr);
        promptListTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    } else {
        QLabel *empty = emptyStateLabel();
        if (!empty) {
            empty = new QLabel;
            empty->setObjectName(QStringLiteral("emptyStateLabel"));
            promptListTableView->setBackgroundView(empty);
        }
        // An empty table has two causes. If the whole history still has entries, the search is
        // what hid them, and the message says so.
        const bool hasHistory = promptHistoryVM->promptHistoryDataModelArr
            && !promptHistoryVM->promptHistoryDataModelArr->isEmpty();
        AttributedText text;
        text.text = hasHistory ? tr("No prompt has those words") : tr("No history yet");
        text.font = ResultScreenTheme::font(StandardSize::h3);
        // Both read as secondary text of the theme: a fixed light grey all but vanished on the
        // light sheet.
        text.colour = ResultScreenTheme::colour(this, AppColor::appTextGray);
        text.kerning = 0.91;
        text.alignment = Qt::AlignCenter;
        text.applyTo(empty);
        promptListTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    }
    promptListTableView->reloadData();
}

int PromptHistoryViewController::numberOfRowsInSection(TableView *, int)
{
    return historyCount();
}

TableViewCell *PromptHistoryViewController::cellForRowAt(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<PromptHistoryTableCell>(cellIdentifier, indexPath);
    // A row past the end gets a cell without being configured, as shownEntry() must not be asked
    // for an entry that is not there.
    if (indexPath.row() < historyCount()) {
        const QString &prompt = promptHistoryVM->shownEntry(indexPath.row()).prompt;
        QList<QPair<qsizetype, qsizetype>> matched;
        for (const PromptSearchQuery::Span &word : promptHistoryVM->searchQuery().matchedWords(prompt))
            matched.append({word.start, word.length});
        cell->configure(prompt, matched);
    }
    return cell;
}

// The prompt is handed over before the sheet starts to close. The sheet closes even when the row
// is out of range or no delegate is set.
void PromptHistoryViewController::didSelectRowAt(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row() >= 0 && indexPath.row() < historyCount() && delegate)
        delegate->applyPromptText(promptHistoryVM->shownEntry(indexPath.row()).prompt);
    closeSheet();
}

void PromptHistoryViewController::clearAllAction()
{
    // The callbacks below can run after the sheet is gone: from the alert, from the clearing or
    // from the toast. They hold a QPointer, which turns null by then, and check it before use.
    const QPointer<PromptHistoryViewController> sheet(this);
    const auto clear = [sheet] {
        if (!sheet)
            return;
        sheet->promptHistoryVM->clearHistory([sheet](bool) {
            if (!sheet)
                return;
            // The reload goes through the main queue because it touches widgets.
            MainQueue::shared().async(sheet, [sheet] { sheet->reloadHistory(); });
        });
        // Without something to bring back, no toast is offered.
        if (!sheet->promptHistoryVM->canUndoClear())
            return;
        UndoToast::show(sheet->promptHistoryContainerView, tr("The history was cleared"), [sheet] {
            if (sheet && sheet->promptHistoryVM->undoClear())
                sheet->reloadHistory();
        });
    };
    // Counts the whole history and not the rows a search has left, since clearing is not limited
    // to those rows. With 50 prompts and 3 shown, the question names 50.
    const qsizetype count
        = promptHistoryVM->promptHistoryDataModelArr ? promptHistoryVM->promptHistoryDataModelArr->size() : 0;
    // Nothing to lose: nothing to ask.
    if (count == 0) {
        clear();
        return;
    }
    PlatformServices::alerts().present({tr("Clear the history?"),
        tr("%n prompt(s) will be removed. You can undo it right after.", nullptr, int(count)),
        {AlertAction {tr("Cancel"), AlertAction::Style::Cancel, {}},
            AlertAction {tr("Clear"), AlertAction::Style::Destructive, clear}}});
}

void PromptHistoryViewController::tapGestureRecognizerHandler()
{
    closeSheet();
}

// The sheet slides down and the background clears together, and dismiss() waits for the end of
// that slide. Setting m_closing first makes further taps and drags do nothing meanwhile.
void PromptHistoryViewController::closeSheet()
{
    if (m_closing)
        return;
    m_closing = true;
    animateSheet(slideSeconds, hiddenBottomConstraint, 0.0, [this] { dismiss(false); });
}

// While the finger moves, the sheet follows it downwards and the background lightens in step;
// upward movement is ignored. On release, a distance above dismissDragDistance dismisses the
// sheet, and anything else returns it to its place.
void PromptHistoryViewController::panGestureRecognizerHandler(PanPhase phase, double translationY)
{
    if (m_closing)
        return;
    if (phase == PanPhase::Changed) {
        if (translationY <= 0)
            return;
        // At least 1, so that the division below is defined for a sheet without height. On a sheet
        // 680 high, a drag of 170 gives 1 - 0.25, a dimming of 0.75.
        const int sheetHeight = qMax(1, promptHistoryContainerView->height());
        setDimmingAlpha(1.0 - translationY / sheetHeight);
        setTranslation(translationY);
        return;
    }
    if (translationY > dismissDragDistance) {
        m_closing = true;
        setDimmingAlpha(0.0);
        dismiss(true);
        return;
    }
    // Stopped first, so that two animations do not write the same position and dimming.
    if (m_animation)
        m_animation->stop();
    // The return starts from where the sheet stands now: a translation of 80 is 40 at half way and
    // 0 at the end, while the dimming climbs from its present value to 1.
    const double from = m_translation;
    const double fromAlpha = m_dimmingAlpha;
    m_animation = ViewAnimation::animate(this, returnSeconds, [this, from, fromAlpha](double progress) {
        setTranslation(from * (1.0 - progress));
        setDimmingAlpha(fromAlpha + (1.0 - fromAlpha) * progress);
    });
}

bool PromptHistoryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == transparentBackgroundView && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            tapGestureRecognizerHandler();
        // Releases of other mouse buttons are taken here too, but without closing the sheet.
        return true;
    }
    if (watched == transparentBackgroundView && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched != promptHistoryContainerView)
        return ViewController::eventFilter(watched, event);

    // The sheet's own surface (its handle and title bar) carries the drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Kept in screen coordinates because the sheet moves with the drag: a position relative to
        // the sheet would shift along with it and spoil the distance.
        m_dragStartY = mouse->globalPosition().y();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move counts as a drag just when a left press on the sheet started it; without a start
        // there is nothing to measure from.
        if (!m_dragStartY)
            break;
        panGestureRecognizerHandler(PanPhase::Changed, mouse->globalPosition().y() - *m_dragStartY);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_dragStartY || mouse->button() != Qt::LeftButton)
            break;
        const double y = mouse->globalPosition().y() - *m_dragStartY;
        // Cleared after the distance is taken, so moves after the release are no longer read as a
        // drag.
        m_dragStartY.reset();
        panGestureRecognizerHandler(PanPhase::Ended, y);
        return true;
    }
    default:
        break;
    }
    return ViewController::eventFilter(watched, event);
}

// Moves the constraint and the dimming from their present values to the targets, so a slide that
// interrupts another carries on from where that one stood. From -600 to 0, half way gives -300,
// which leaves the sheet 300 below its resting place.
void PromptHistoryViewController::animateSheet(
    double duration, int toConstraint, double toAlpha, std::function<void()> completion)
{
    if (m_animation)
        m_animation->stop();
    const int fromConstraint = historyContainerBottomConstraint;
    const double fromAlpha = m_dimmingAlpha;
    m_animation = ViewAnimation::animate(
        this, duration,
        [this, fromConstraint, toConstraint, fromAlpha, toAlpha](double progress) {
            historyContainerBottomConstraint
                = int(std::lround(fromConstraint + (toConstraint - fromConstraint) * progress));
            setDimmingAlpha(fromAlpha + (toAlpha - fromAlpha) * progress);
            placeSheet();
        },
        std::move(completion));
}

// Takes 0 for clear and 1 for the full shade, and holds other values within that range. Full shade
// is 255 * 0.55 = 140.25, written as 140; an alpha of 0.5 gives 70. The value is kept even before
// the background view exists.
void PromptHistoryViewController::setDimmingAlpha(double alpha)
{
    m_dimmingAlpha = qBound(0.0, alpha, 1.0);
    if (transparentBackgroundView)
        transparentBackgroundView->setStyleSheet(
            QStringLiteral("#transparentBackgroundView { background: rgba(0, 0, 0, %1); }")
                .arg(int(std::lround(255 * dimmingShade * m_dimmingAlpha))));
}

void PromptHistoryViewController::setTranslation(double translation)
{
    m_translation = translation;
    placeSheet();
}

void PromptHistoryViewController::placeSheet()
{
    if (!promptHistoryContainerView)
        return;
    const int sheetHeight = int(height() * sheetHeightShare);
    // On a height of 1000 the sheet is 680 high and rests at 320. A negative constraint pushes it
    // down, and so does a positive translation: dragged by 100, its top is at 420.
    const int top
        = height() - sheetHeight - historyContainerBottomConstraint + int(std::lround(m_translation));
    // Wider than a phone, the sheet keeps a readable width in the middle.
    const int sheetWidth = std::min(width(), int(AdaptiveColumns::readableWidth));
    promptHistoryContainerView->setGeometry((width() - sheetWidth) / 2, top, sheetWidth, sheetHeight);
}

void PromptHistoryViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad() has made the views, and the background is used below
    // without a check.
    if (!isViewLoaded())
        return;
    transparentBackgroundView->setGeometry(rect());
    placeSheet();
}

// Reloading makes the table ask for its cells again, so the rows are configured anew.
void PromptHistoryViewController::traitCollectionDidChange()
{
    if (isViewLoaded())
        promptListTableView->reloadData();
}

// The names after @ stand for theme colours and are left to ThemeRoles to fill in, while %1 is
// filled here, giving both upper corners the same radius.
void PromptHistoryViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(promptHistoryContainerView,
        QStringLiteral(
            "#promptHistoryContainerView { background: @bottomViewBgColor; border-top-left-radius: %1px;"
            " border-top-right-radius: %1px; }"
            " #grabber { background: @appGray; border-radius: 2px; }")
            .arg(sheetCornerRadius));

    AttributedText title;
    title.text = tr("Prompt history");
    title.font = T::font(StandardSize::h1, true);
    title.kerning = 0.91;
    title.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    title.applyTo(titleLabel);
    ThemeRoles::setTextColor(titleLabel, {AppColor::appTextWhiteColor});

    QFont buttonFont = T::font(StandardSize::h4, true);
    buttonFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.59);
    clearAllButton->setFont(buttonFont);
    ThemeRoles::setStyleSheet(clearAllButton,
        QStringLiteral(
            "QPushButton { color: @appTextWhiteColor; background: @appGrayBackground; border: none;"
            " border-radius: 15px; padding: 6px 14px; }"
            "QPushButton:pressed { background: @appDarkGray; }"));
    promptListTableView->setStyleSheet(QStringLiteral("background: transparent;"));

    searchField->setFont(T::font(StandardSize::h4));
    ThemeRoles::setStyleSheet(searchField,
        QStringLiteral("QLineEdit { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "border-radius: 18px; padding: 8px 14px; min-height: 20px; }"));
    ThemeRoles::setColor(searchField, QPalette::PlaceholderText, {AppColor::appTextPlaceholder});
}
