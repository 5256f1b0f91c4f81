/*
 * Lets the user tick modifiers in a table of folding categories and joins their names into a
 * preview, which Apply hands to the delegate. Two records work together: modifierObject holds the
 * categories with their open flags and ticked rows, and modifiersArray holds the ticked names,
 * from which the preview is built. viewDidLoad() builds the widgets, and the table then calls back
 * here for sections, rows and headers. A new catalogue or a header tap changes modifierObject at
 * once but reloads the table in a later main queue turn, so the callbacks check their indexes
 * against the current data.
 */
#include "screens/library/ModifiersListViewController.h"

#include "platform/MainQueue.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ReadableColumn.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/library/ModifierCategoryHeaderView.h"
#include "screens/library/ModifiersTableCell.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/CreateScreenIcons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString cellIdentifier = QStringLiteral("ModifiersTableCell");
const QString headerIdentifier = QStringLiteral("ModifierCategoryHeaderView");
const QString separator = QStringLiteral(", ");
constexpr int buttonHeight = 46;
constexpr int previewCornerRadius = 25;

// The length is QString's, in UTF-16 units, separators included: "Oil, Neon" counts as 9. The
// limit is only shown; rebuildPreview() does not cut the text to it.
QString counterText(const QString &text)
{
    return QStringLiteral("%1/%2").arg(text.size()).arg(ModifiersListViewController::shownLengthLimit);
}

} // namespace

ModifiersListViewController::ModifiersListViewController(QWidget *keeper)
    : ViewController(keeper)
    , modifierListVM(new ModifierListViewModel(this))
{
    setObjectName(QStringLiteral("ModifiersListViewController"));
    // Connected before viewDidLoad() asks for the catalogue, so that no answer can be missed.
    connect(modifierListVM, &ModifierListViewModel::modifiersLoaded, this,
        &ModifiersListViewController::modifiersLoaded);
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
}

void ModifiersListViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    // The cached list fills the first reload, and the answer to the request replaces it through
    // modifiersLoaded(). The cache has to be read first: read after the request, it could
    // overwrite an answer that had come straight away.
    modifierObject = modifierListVM->cachedModifiers();
    modifierListVM->requestCatalogue();

    setAttribute(Qt::WA_StyledBackground);
    BlurView::addBlurBackground(this, 1.0, 0);
    // The tint lies over the blur and under everything else.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("veilView"));
    m_veil->setAttribute(Qt::WA_StyledBackground);
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The veil is in no layout, so it is sized by hand here and again in resizeEvent().
    m_veil->setGeometry(rect());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(10);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    descriptionLabel = new QLabel(this);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(20, 0, 20, 0);
    texts->setSpacing(6);
    texts->addWidget(titleLabel);
    texts->addWidget(descriptionLabel);
    column->addLayout(texts);

    enterPromptContainerView = new QWidget(this);
    enterPromptContainerView->setObjectName(QStringLiteral("enterPromptContainerView"));
    auto *containerLayout = new QVBoxLayout(enterPromptContainerView);
    containerLayout->setContentsMargins(16, 4, 16, 8);
    enterPromtTextBackView = new QWidget(enterPromptContainerView);
    enterPromtTextBackView->setObjectName(QStringLiteral("enterPromtTextBackView"));
    enterPromtTextBackView->setAttribute(Qt::WA_StyledBackground);
    auto *backLayout = new QVBoxLayout(enterPromtTextBackView);
    backLayout->setContentsMargins(16, 12, 12, 10);
    backLayout->setSpacing(4);
    promptTextView = new QTextEdit(enterPromtTextBackView);
    promptTextView->setAccessibleName(tr("Prompt"));
    promptTextView->setObjectName(QStringLiteral("promptTextView"));
    // The preview follows the ticks; the create screen is where the prompt is edited by hand.
    promptTextView->setReadOnly(true);
    promptTextView->setFrameShape(QFrame::NoFrame);
    promptTextView->setFixedHeight(96);
    promptTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the rounded background of enterPromtTextBackView show behind the text.
    promptTextView->viewport()->setAutoFillBackground(false);
    backLayout->addWidget(promptTextView);
    auto *footer = new QHBoxLayout;
    totalStringCountLabel = new QLabel(counterText(QString()), enterPromtTextBackView);
    totalStringCountLabel->setObjectName(QStringLiteral("totalStringCountLabel"));
    clearPromptButton = new QToolButton(enterPromtTextBackView);
    clearPromptButton->setObjectName(QStringLiteral("clearPromptButton"));
    clearPromptButton->setAccessibleName(tr("Clear"));
    clearPromptButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    clearPromptButton->setText(tr("Clear"));
    clearPromptButton->setIconSize(QSize(16, 16));
    clearPromptButton->setCursor(Qt::PointingHandCursor);
    connect(
        clearPromptButton, &QToolButton::clicked, this, &ModifiersListViewController::clearPromptTextAction);
    footer->addWidget(totalStringCountLabel);
    footer->addStretch(1);
    footer->addWidget(clearPromptButton);
    backLayout->addLayout(footer);
    containerLayout->addWidget(enterPromtTextBackView);
    column->addWidget(enterPromptContainerView);

    modifiersListTableView = new TableView(this);

    modifiersListTableView->setAccessibleName(tr("Modifiers"));
    modifiersListTableView->setObjectName(QStringLiteral("modifiersListTableView"));
    modifiersListTableView->registerCell<ModifiersTableCell>(cellIdentifier);
    // Headers come from a factory without arguments; viewForHeaderInSection() gives each its
    // title, section and delegate afterwards.
    modifiersListTableView->registerHeaderFooterView(
        headerIdentifier, [] { return new ModifierCategoryHeaderView; });
    modifiersListTableView->setSectionHeaderHeight(ModifierCategoryHeaderView::headerHeight);
    modifiersListTableView->setRowHeight(ModifiersTableCell::rowHeight);
    modifiersListTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    modifiersListTableView->setDataSource(this);
    modifiersListTableView->setDelegate(this);
    // The only item of the column with a stretch factor, so the table takes the height the other
    // parts leave over.
    column->addWidget(modifiersListTableView, 1);

    bottomContainerView = new QWidget(this);
    bottomContainerView->setObjectName(QStringLiteral("bottomContainerView"));
    bottomContainerView->setAttribute(Qt::WA_StyledBackground);
    auto *bottom = new QHBoxLayout(bottomContainerView);
    bottom->setContentsMargins(18, 14, 18, 22);
    bottom->setSpacing(12);
    cancelModifiersButton = new QPushButton(tr("Cancel"), bottomContainerView);
    cancelModifiersButton->setObjectName(QStringLiteral("cancelModifiersButton"));
    applyModifiersButton = new QPushButton(tr("Apply"), bottomContainerView);
    applyModifiersButton->setObjectName(QStringLiteral("applyModifiersButton"));
    for (QPushButton *button : {cancelModifiersButton, applyModifiersButton}) {
        button->setFixedHeight(buttonHeight);
        button->setCursor(Qt::PointingHandCursor);
        // Equal stretch factors share the bar's width evenly between the two buttons.
        bottom->addWidget(button, 1);
    }
    connect(cancelModifiersButton, &QPushButton::clicked, this,
        &ModifiersListViewController::cancelModifiersAction);
    connect(applyModifiersButton, &QPushButton::clicked, this,
        &ModifiersListViewController::applyModifiersAction);
    column->addWidget(bottomContainerView);

    applyLook();
    // Names may already be in the array when the view loads; they are then shown in place of the
    // placeholder.
    if (!modifiersArray.isEmpty())
        rebuildPreview();
    else
        showPlaceholder();
    // Comes last, since the table needs its data source, its registered cells and the cached list
    // by now.
    modifiersListTableView->reloadData();
}

void ModifiersListViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize that comes before viewDidLoad() finds no veil yet.
    if (m_veil)
        m_veil->setGeometry(rect());
}

void ModifiersListViewController::viewDidLayoutSubviews()
{
    applyShadows();
}

// Takes over the whole list, with the open flags and ticked rows it carries. The data changes at
// once and the table is told in a later turn; cellForRowAt() copes with the time in between.
void ModifiersListViewController::modifiersLoaded(const QList<ModifierObject> &modifiers)
{
    modifierObject = modifiers;
    MainQueue::shared().async(this, [this] {
        if (modifiersListTableView)
            modifiersListTableView->reloadData();
    });
}

int ModifiersListViewController::numberOfSections(TableView *)
{
    return int(modifierObject.size());
}

// Folding is done here: a closed category reports no rows, while its ticked rows stay in
// selectedCell and show again when it opens.
int ModifiersListViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section < 0 || section >= modifierObject.size())
        return 0;
    const ModifierObject &category = modifierObject.at(section);
    return category.isOpen ? int(category.modifierCategory.size()) : 0;
}

TableViewCell *ModifiersListViewController::cellForRowAt(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<ModifiersTableCell>(cellIdentifier, indexPath);
    // Between a new catalogue and the table's reload the table may still ask for the old rows.
    if (indexPath.section >= modifierObject.size()
        || indexPath.row() >= modifierObject.at(indexPath.section).modifierCategory.size()) {
        // The dequeued cell may still show another row's name and tick, so it is blanked before it
        // goes back to the table.
        cell->configure(QString(), false);
        return cell;
    }
    const ModifierObject &category = modifierObject.at(indexPath.section);
    cell->configure(category.modifierCategory.at(indexPath.row()).name,
        category.selectedCell.contains(qint64(indexPath.row())));
    return cell;
}

std::optional<int> ModifiersListViewController::heightForRowAt(TableView *, const IndexPath &)
{
    return ModifiersTableCell::rowHeight;
}

CollectionReusableView *ModifiersListViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    auto *header = qobject_cast<ModifierCategoryHeaderView *>(
        tableView->dequeueReusableHeaderFooterView(headerIdentifier, section));
    // A header is returned even for a section that is out of range, but without a title or
    // delegate being set on it.
    if (!header || section < 0 || section >= modifierObject.size())
        return header;
    const ModifierObject &category = modifierObject.at(section);
    // The heading is read from the first modifier of the category, each modifier carrying its
    // category's name; a category without modifiers gets an empty heading.
    const QString title
        = category.modifierCategory.isEmpty() ? QString() : category.modifierCategory.first().category;
    header->configure(title, section, category.isOpen);
    header->delegate = this;
    return header;
}

// Opens or closes a category. The flag flips at once, but the reload waits for a later turn,
// because this call comes from inside the click of a header button and the reload may recycle that
// very header. The queued block holds its own copy of the new state, so another tap before it runs
// does not change which way this one turns the arrow.
void ModifiersListViewController::sectionHeaderTapped(int section)
{
    if (section < 0 || section >= modifierObject.size())
        return;
    modifierObject[section].isOpen = !modifierObject[section].isOpen;
    const bool open = modifierObject.at(section).isOpen;
    MainQueue::shared().async(this, [this, section, open] {
        const IndexPath place = IndexPath::forRow(0, section);
        auto *before = qobject_cast<ModifierCategoryHeaderView *>(
            modifiersListTableView->supplementaryView(CollectionViewLayout::sectionHeaderKind, place));
        // Has to be read before the reload, which configures headers at their final angle. A
        // header caught in mid turn gives its present angle; where there is none, the resting
        // angle of the former state stands in.
        const double from
            = before ? before->arrowAngle() : (open ? 0.0 : ModifierCategoryHeaderView::openArrowAngle);
        modifiersListTableView->reloadData();
        // After a category closes it has no rows, so this finds none and returns.
        fadeInRows(section);
        auto *header = qobject_cast<ModifierCategoryHeaderView *>(
            modifiersListTableView->supplementaryView(CollectionViewLayout::sectionHeaderKind, place));
        if (!header)
            return;
        // Undoes the jump made by configure(), so that the turn can be seen. Opening a closed
        // category goes 0, then 1.57 from the reload, back to 0 here, and from there to 1.56 over
        // half a second.
        header->setArrowAngle(from);
        header->animateArrow(open ? ModifierCategoryHeaderView::animatedOpenArrowAngle : 0.0);
    });
}

void ModifiersListViewController::fadeInRows(int section)
{
    // The fade outlives this call, and the table may delete a cell meanwhile; a QPointer then
    // turns null and the row is skipped.
    QList<QPointer<QWidget>> rows;
    for (CollectionViewCell *cell : modifiersListTableView->visibleCells()) {
        if (cell->indexPath().section == section)
            rows.append(cell);
    }
    if (rows.isEmpty())
        return;
    // Rows are hidden before the animation starts, or they could show at full strength for a
    // moment before its first step.
    for (const QPointer<QWidget> &row : std::as_const(rows))
        ViewAlpha::setAlpha(row, 0.0);
    ViewAnimation::animate(modifiersListTableView, ViewAnimation::defaultDuration, [rows](double progress) {
        for (const QPointer<QWidget> &row : rows) {
            if (row)
                ViewAlpha::setAlpha(row, progress);
        }
    });
}

void ModifiersListViewController::didSelectRowAt(TableView *tableView, const IndexPath &indexPath)
{
    toggleRow(indexPath.section, indexPath.row());
    // toggleRow() changes the records without reloading the table, so the cell on screen is set
    // here from the stored ticks. When the table gives no cell for the row there is nothing to
    // update.
    if (auto *cell = qobject_cast<ModifiersTableCell *>(tableView->cellForRow(indexPath))) {
        if (indexPath.section < modifierObject.size())
            cell->setTicked(
                modifierObject.at(indexPath.section).selectedCell.contains(qint64(indexPath.row())));
    }
}

// Ticks or unticks a row and keeps modifiersArray in step. Names are appended, so the preview
// follows the order of ticking and not that of the list: ticking "Oil" and then "Neon" gives "Oil,
// Neon", even if Neon stands higher. The same name ticked in two categories is in the array twice,
// and each untick takes out one of them. An index out of range changes nothing.
void ModifiersListViewController::toggleRow(int section, int row)
{
    if (section < 0 || section >= modifierObject.size())
        return;
    // A reference, so that the stored category is changed and not a copy.
    ModifierObject &category = modifierObject[section];
    if (row < 0 || row >= category.modifierCategory.size())
        return;
    const QString name = category.modifierCategory.at(row).name;
    if (category.selectedCell.contains(qint64(row))) {
        category.selectedCell.removeOne(qint64(row));
        // The first matching text goes, whichever category put it there: the preview holds texts only.
        if (modifiersArray.removeOne(name))
            rebuildPreview();
        return;
    }
    category.selectedCell.append(qint64(row));
    modifiersArray.append(name);
    rebuildPreview();
}

QString ModifiersListViewController::previewText() const
{
    // The placeholder is ordinary text in the same view, so toPlainText() would return its words
    // as if they were a prompt; only the flag tells the two apart. Before the view is loaded the
    // result is empty as well.
    return m_showsPlaceholder || !promptTextView ? QString() : promptTextView->toPlainText();
}

void ModifiersListViewController::rebuildPreview()
{
    const QString text = modifiersArray.join(separator);
    // Set before the test for empty text, so that unticking the last row brings the count down to
    // 0 too.
    totalStringCountLabel->setText(counterText(text));
    if (text.isEmpty()) {
        showPlaceholder();
        return;
    }
    m_showsPlaceholder = false;
    promptTextView->clear();
    QTextCursor cursor(promptTextView->document());
    QTextCharFormat format;
    format.setFont(ResultScreenTheme::font(StandardSize::h3));
    format.setForeground(ResultScreenTheme::colour(this, AppColor::appTextPlaceholder));
    cursor.insertText(text, format);
    // Names are added at the end, and the box has a fixed height of 96, so it scrolls down to keep
    // the newest one in view.
    promptTextView->moveCursor(QTextCursor::End);
    promptTextView->ensureCursorVisible();
}

// Writes the two-line hint into the preview as rich text. The flag is raised with it, so that
// previewText() does not take the hint for a prompt. The colour is fixed in the text as it is
// inserted, which is why a theme change calls this again.
void ModifiersListViewController::showPlaceholder()
{
    m_showsPlaceholder = true;
    promptTextView->clear();
    const QColor colour = ResultScreenTheme::colour(this, AppColor::appTextPlaceholder);
    QTextCursor cursor(promptTextView->document());
    QTextBlockFormat block;
    // Puts 2 extra points between lines. The line break inserted below starts a new block, which
    // takes over this format, so setting it once is enough.
    block.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat heading;
    QFont headingFont = ResultScreenTheme::font(StandardSize::h3, true);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.75);
    heading.setFont(headingFont);
    heading.setForeground(colour);
    cursor.insertText(tr("Enter a prompt"), heading);
    QTextCharFormat hint;
    QFont hintFont = ResultScreenTheme::font(StandardSize::h5);
    hintFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.67);
    hint.setFont(hintFont);
    hint.setForeground(colour);
    cursor.insertText(QStringLiteral("\n") + tr("Describe what you want the AI to create"), hint);
    // Shows the hint from its top.
    promptTextView->moveCursor(QTextCursor::Start);
}

void ModifiersListViewController::clearPromptTextAction()
{
    modifiersArray.clear();
    // Unticks rows in closed categories as well, in step with the emptied array. The open flags
    // are left alone, so the list keeps its folding, and the reload below redraws the rows without
    // ticks.
    for (ModifierObject &category : modifierObject)
        category.selectedCell.clear();
    showPlaceholder();
    modifiersListTableView->reloadData();
}

// Hands over the text before closing. With nothing ticked the delegate is not called, and Apply
// merely closes the screen as Cancel does.
void ModifiersListViewController::applyModifiersAction()
{
    const QString text = previewText();
    if (!modifiersArray.isEmpty() && !text.isEmpty() && delegate)
        delegate->applyPromptText(text);
    dismiss(true);
}

void ModifiersListViewController::cancelModifiersAction()
{
    dismiss(true);
}

void ModifiersListViewController::traitCollectionDidChange()
{
    // The widgets used below are created in viewDidLoad(), so a change before that has nothing to
    // redraw.
    if (!isViewLoaded())
        return;
    // The preview's rich text and the shadows carry colours of their own.
    if (m_showsPlaceholder)
        showPlaceholder();
    else
        rebuildPreview();
    applyShadows();
    modifiersListTableView->reloadData();
}

// Styles the widgets that viewDidLoad() has just built, so it must run after all of them exist.
// Selectors beginning with # match the object names set there; renaming an object without its
// selector here would lose its style.
void ModifiersListViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(m_veil, QStringLiteral("#veilView { background: @appBackground/90; }"));

    AttributedText heading;
    heading.text = tr("Modifiers");
    heading.font = T::font(StandardSize::h1, true);
    heading.alignment = Qt::AlignCenter;
    heading.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    heading.applyTo(titleLabel);
    ThemeRoles::setTextColor(titleLabel, {AppColor::appTextWhiteColor});

    AttributedText description;
    description.text = tr("Tick the modifiers you like: each one is added to your prompt.");
    description.font = T::font(StandardSize::h4);
    description.alignment = Qt::AlignLeft;
    description.applyTo(descriptionLabel);
    ThemeRoles::setTextColor(descriptionLabel, {AppColor::appTextWhiteColor});

    ThemeRoles::setStyleSheet(enterPromtTextBackView,
        QStringLiteral("#enterPromtTextBackView { background: @txtViewBgColor; border: 0.7px solid @appGray;"
                       " border-radius: %1px; }")
            .arg(previewCornerRadius));
    promptTextView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
    T::styleLabel(totalStringCountLabel, AppColor::appTextPlaceholder, T::font(StandardSize::h5));
    ThemeRoles::setIcon(clearPromptButton, {AppColor::appTextPlaceholder}, [](const QColor &colour) {
        return CreateScreenIcons::icon(CreateScreenIcons::Kind::clear, colour, 16);
    });
    clearPromptButton->setFont(T::font(StandardSize::h5, true));
    ThemeRoles::setStyleSheet(clearPromptButton,
        QStringLiteral("QToolButton { color: @appTextPlaceholder; background: transparent; border: none; }"));

    // With no selector, the rule also reaches the table's child widgets, so the veil shows behind
    // the rows as well.
    modifiersListTableView->setStyleSheet(QStringLiteral("background: transparent;"));
    ThemeRoles::setStyleSheet(
        bottomContainerView, QStringLiteral("#bottomContainerView { background: @bottomViewBgColor; }"));
    cancelModifiersButton->setFont(T::font(StandardSize::h3, true));
    ThemeRoles::setStyleSheet(cancelModifiersButton,
        QStringLiteral(
            "QPushButton { color: @appTextTitleColor; background: transparent; border: 1px solid @appGray;"
            " border-radius: 2px; }"
            "QPushButton:pressed { background: @appGrayBackground; }"));
    applyModifiersButton->setFont(T::font(StandardSize::h3, true));
    ThemeRoles::setStyleSheet(applyModifiersButton,
        QStringLiteral("QPushButton { color: @appBackground; background: @appTextTitleColor; border: none;"
                       " border-radius: 2px; }"
                       "QPushButton:pressed { background: @appTextTitleColor/80; }"));
}

// Runs after every layout pass and theme change, so it looks for the effect already installed and
// only updates it. setGraphicsEffect() gives ownership to the widget and deletes the effect it had
// before; creating one each time would throw away and rebuild both on every pass.
void ModifiersListViewController::applyShadows()
{
    auto *promptShadow
        = qobject_cast<QGraphicsDropShadowEffect *>(enterPromptContainerView->graphicsEffect());
    if (!promptShadow) {
        promptShadow = new QGraphicsDropShadowEffect(enterPromptContainerView);
        enterPromptContainerView->setGraphicsEffect(promptShadow);
    }
    // The theme's background colour at 35% opacity, or black where the theme has no colour of that
    // name.
    QColor shade = AppColor::named(QStringLiteral("appBackground"), this).value_or(QColor(Qt::black));
    shade.setAlphaF(0.35);
    promptShadow->setColor(shade);
    promptShadow->setOffset(0, 5);
    promptShadow->setBlurRadius(10);

    auto *barShadow = qobject_cast<QGraphicsDropShadowEffect *>(bottomContainerView->graphicsEffect());
    if (!barShadow) {
        barShadow = new QGraphicsDropShadowEffect(bottomContainerView);
        bottomContainerView->setGraphicsEffect(barShadow);
    }
    // Full black reads as a hard rule on the light theme's pale bar; there it is a soft shade.
    const bool dark = AppColor::styleOf(this) == UserInterfaceStyle::Dark;
    // 255 is fully opaque; 46 is about 18%.
    barShadow->setColor(QColor(0, 0, 0, dark ? 255 : 46));
    // The negative offset throws the shadow upwards, over the lower edge of the table, as the bar
    // sits at the bottom. The prompt box above casts its shadow downwards.
    barShadow->setOffset(0, -5);
    barShadow->setBlurRadius(8);
}
