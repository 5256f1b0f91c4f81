/*
 * Shows the stored projects as a waterfall grid that can be searched, filtered, selected,
 * exported, compared and moved to the Trash. The view model holds the data: user actions go to it,
 * its reload callback queues a redraw, and the redraw refreshes grid, background message,
 * selection and engine filter in that order. Loading shows a first page at once and appends the
 * others one event-loop turn at a time. Picked projects are remembered by id, not by position, so
 * they survive reordering. Edits reported by the detail screen are applied in place where
 * possible, while changes made in the Trash wait until this screen appears again.
 */
#include "screens/library/MyProjectsViewController.h"

#include "core/model/PromptSearchQuery.h"
#include "platform/MainQueue.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WaterfallLayout.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/FileChooser.h"
#include "screens/library/CompareViewController.h"
#include "screens/library/ExportProgressPanel.h"
#include "screens/library/LibraryIcons.h"
#include "screens/library/ProjectGridCell.h"
#include "screens/library/ProjectsReadErrorView.h"
#include "screens/library/ProjectsSelectionBar.h"
#include "screens/library/ProjectsToolbar.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/TrashViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/UndoToast.h"
#include "store/CatalogueCache.h"
#include "store/Helper.h"
#include "shell/theme/ThemeManager.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Only a lookup key, whatever its wording: viewDidLoad registers ProjectGridCell under it and
// cellForItemAt dequeues with it, so both must use the same string.
const QString cellIdentifier = QStringLiteral("SuggestedStyleCollectionCell");
constexpr int barButtonSide = 40;

} // namespace

MyProjectsViewController::MyProjectsViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("MyProjectsViewController"));
}

MyProjectsViewController::~MyProjectsViewController() = default;

// Made on first use, so callers here never meet a null model. The const methods cannot create it
// and read m_viewModel directly, which is why they handle null themselves.
MyProjectViewModel &MyProjectsViewController::myProjectVM()
{
    if (!m_viewModel)
        m_viewModel = std::make_unique<MyProjectViewModel>();
    return *m_viewModel;
}

void MyProjectsViewController::viewDidLoad()
{
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 0, 12, 0);
    crossButton = new QToolButton(this);
    crossButton->setObjectName(QStringLiteral("crossButton"));
    crossButton->setAccessibleName(tr("Back"));
    settingButton = new QToolButton(this);
    settingButton->setObjectName(QStringLiteral("settingButton"));
    settingButton->setAccessibleName(tr("Settings"));
    for (QToolButton *button : {crossButton, settingButton}) {
        button->setFixedSize(barButtonSide, barButtonSide);
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(crossButton, &QToolButton::clicked, this, &MyProjectsViewController::crossButtonAction);
    connect(settingButton, &QToolButton::clicked, this, &MyProjectsViewController::settingButtonAction);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    bar->addWidget(crossButton);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(settingButton);
    column->addLayout(bar);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("projectsSearchField"));
    searchField->setPlaceholderText(tr("Search your prompts"));
    searchField->setClearButtonEnabled(true);
    searchField->setAccessibleName(tr("Search projects"));
    // Runs on each edit, typed or set by code. It uses the grid without a check, so the field's
    // text must not be set before the grid is built further down.
    connect(searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        installReload();
        myProjectVM().search(text);
        // The matches start at the top: left scrolled far down, a short list would be out of sight.
        myProjectsCollectionView->setContentOffset(QPointF(0, 0));
    });
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(sideInset, 0, sideInset, 0);
    searchRow->addWidget(searchField);
    column->addLayout(searchRow);

    toolbar = new ProjectsToolbar(this);
    connect(toolbar, &ProjectsToolbar::queryChanged, this, [this](const LibraryQuery &query) {
        installReload();
        myProjectVM().setQuery(query);
        myProjectsCollectionView->setContentOffset(QPointF(0, 0));
    });
    // Leaving selection mode also drops what was picked; entering it keeps picks already made with
    // Ctrl or Shift clicks. selectionChanged then brings tiles and bar in line with either case.
    connect(toolbar, &ProjectsToolbar::selectingToggled, this, [this](bool selecting) {
        m_selection.setSelecting(selecting);
        if (!selecting)
            m_selection.clear();
        selectionChanged();
    });
    connect(toolbar, &ProjectsToolbar::exportRequested, this, &MyProjectsViewController::exportAction);
    connect(toolbar, &ProjectsToolbar::trashRequested, this, &MyProjectsViewController::openTrash);
    // The styles as last fetched: the create screen keeps the catalogue fresh.
    toolbar->setStyles(CatalogueCache::styles().value_or(QList<StyleDataModel>()));
    column->addWidget(toolbar);

    selectionBar = new ProjectsSelectionBar(this);
    connect(selectionBar, &ProjectsSelectionBar::starRequested, this, &MyProjectsViewController::setSelectedStarred);
    connect(selectionBar, &ProjectsSelectionBar::deleteRequested, this, &MyProjectsViewController::deleteSelected);
    connect(selectionBar, &ProjectsSelectionBar::exportRequested, this, &MyProjectsViewController::exportAction);
    connect(selectionBar, &ProjectsSelectionBar::compareRequested, this, &MyProjectsViewController::compareSelected);
    connect(selectionBar, &ProjectsSelectionBar::doneRequested, this, &MyProjectsViewController::clearSelection);
    // Starts hidden; selectionChanged decides from then on when it shows.
    selectionBar->hide();
    auto *selectionRow = new QHBoxLayout;
    selectionRow->setContentsMargins(sideInset, 0, sideInset, 0);
    selectionRow->addWidget(selectionBar);
    column->addLayout(selectionRow);

    // The layout comes with the grid and is its layout from the start.
    layout = new WaterfallLayout;
    layout->setColumnCount(columnCount);
    layout->setMinimumColumnSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset(QMargins(sideInset, 0, sideInset, 0));
    layout->setDelegate(this);
    myProjectsCollectionView = new CollectionView(layout, this);
    myProjectsCollectionView->setObjectName(QStringLiteral("myProjectsCollectionView"));
    myProjectsCollectionView->setAccessibleName(tr("Projects"));
    myProjectsCollectionView->registerCell<ProjectGridCell>(cellIdentifier);
    myProjectsCollectionView->setDataSource(this);
    myProjectsCollectionView->setDelegate(this);
    column->addWidget(myProjectsCollectionView, 1);

    // These two come last on purpose: applyLook styles the toolbar, selection bar and search field
    // without null checks, and loadProjects sets the grid's background view, so every widget must
    // exist by now.
    applyLook();
    loadProjects();
}

// The callback goes in before the first page is requested, so a reload reported during that call
// is not lost. The empty state is settled at once rather than on the queued redraw, and the
// remaining pages are then scheduled.
void MyProjectsViewController::loadProjects()
{
    installReload();
    myProjectVM().loadFirstProjects(firstPageSize);
    updateEmptyState();
    loadMoreLater();
}

// Loads the rest by queueing itself again after each page until the model has no more. If
// firstPageSize were 30 and laterPageSize 50, 130 projects would need two queued turns: 30, then
// 80, then 130. m_moreQueued keeps a second call, such as one from a reload, from starting a
// parallel chain.
void MyProjectsViewController::loadMoreLater()
{
    if (m_moreQueued || !myProjectVM().hasMoreToLoad())
        return;
    m_moreQueued = true;
    // One page per turn of the event loop: frames and taps go on between pages.
    MainQueue::shared().async(this, [this] {
        // Cleared before loading, because the loadMoreLater call at the end would otherwise return
        // at its own check and the chain would stop after one page.
        m_moreQueued = false;
        if (myProjectVM().loadMoreProjects(laterPageSize) && myProjectsCollectionView) {
            // Appended only: the tiles in sight stay as they are.
            layout->invalidateLayout();
            updateEmptyState();
        }
        loadMoreLater();
    });
}

// Called before each model operation here that relies on the callback to refresh the grid; setting
// it again just replaces the same function. The redraw is queued, not run on the spot, so the grid
// is not rebuilt in the middle of the model call that reports the change.
void MyProjectsViewController::installReload()
{
    const QPointer<MyProjectsViewController> screen(this);
    myProjectVM().reloadModelView = [screen] {
        if (!screen)
            return;
        MainQueue::shared().async(screen, [screen] { screen->redraw(); });
    };
}

// The grid reloads first because selectionChanged walks its visible cells and must find the new
// ones. It can be reached through the draft callbacks as well as the queue, hence the check for a
// grid that is not built yet.
void MyProjectsViewController::redraw()
{
    if (!myProjectsCollectionView)
        return;
    myProjectsCollectionView->reloadData();
    updateEmptyState();
    selectionChanged();
    QStringList engines;
    // Engines are gathered from loaded(), not from the shown list, so choosing one engine in the
    // filter does not remove the others from the choices. Duplicates are skipped and case is
    // ignored in sorting: b, A, b gives A, b.
    for (const PromptStabilityData &project : myProjectVM().loaded()) {
        if (!engines.contains(project.egine))
            engines.append(project.egine);
    }
    engines.sort(Qt::CaseInsensitive);
    toolbar->setEngines(engines);
}

// Picks come back in the order of the shown ids, not the order they were clicked, so export and
// comparison follow the grid. Without a model nothing can be picked, and the list is empty.
QList<QUuid> MyProjectsViewController::selectedIds() const
{
    return m_viewModel ? m_selection.inOrder(m_viewModel->shownIds()) : QList<QUuid>();
}

// The one place where tiles and selection bar are made to match m_selection; call it after every
// change to the selection. It also discards ids whose projects are gone.
void MyProjectsViewController::selectionChanged()
{
    if (!myProjectsCollectionView)
        return;
    // What was deleted elsewhere is no longer picked.
    if (!m_selection.isEmpty()) {
        QSet<QUuid> existing;
        // The ids come from loaded(), not promptStabilityData, so a project that a search merely
        // hides is not unpicked for being out of the grid.
        for (const PromptStabilityData &project : myProjectVM().loaded())
            existing.insert(project._id);
        m_selection.keepOnly(existing);
    }
    for (CollectionViewCell *cell : myProjectsCollectionView->visibleCells()) {
        auto *tile = qobject_cast<ProjectGridCell *>(cell);
        const auto path = myProjectsCollectionView->indexPathForCell(cell);
        // A visible cell may still stand for a position past the end of a list that has since
        // become shorter, so the index is checked before the lookup.
        if (tile && path && path->item < myProjectVM().promptStabilityData.size())
            tile->setPicked(m_selection.isSelected(myProjectVM().promptStabilityData.at(path->item)._id));
    }
    selectionBar->setCount(m_selection.count());
    selectionBar->setCompareEnabled(comparedPair().has_value());
    // Ctrl, Meta and Shift clicks can pick tiles without selection mode, so the bar shows for
    // either reason: the mode is on, or something is picked.
    selectionBar->setVisible(m_selection.isSelecting() || !m_selection.isEmpty());
}

void MyProjectsViewController::keyPressEvent(QKeyEvent *event)
{
    // Keys the grid and its tiles leave alone come here; in the search field Ctrl+A and Delete
    // edit the text and never arrive.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllShown();
        return;
    }
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        deleteSelected();
        return;
    }
    // Escape is taken only while something is picked. Otherwise it goes on to the base class, as
    // do all other keys not handled above.
    if (event->key() == Qt::Key_Escape && !m_selection.isEmpty()) {
        clearSelection();
        return;
    }
    ViewController::keyPressEvent(event);
}

// Picks the shown projects only, so after a search Ctrl+A takes the matches and not the whole
// library.
void MyProjectsViewController::selectAllShown()
{
    if (!m_viewModel)
        return;
    m_selection.selectAll(m_viewModel->shownIds());
    selectionChanged();
}

void MyProjectsViewController::clearSelection()
{
    m_selection.clear();
    // Clearing the picks does not end selection mode. That is switched in the toolbar's
    // selectingToggled handler, so the mode is left by unchecking the toolbar's button, which also
    // keeps the button's state right.
    if (m_selection.isSelecting())
        toolbar->selectButton->setChecked(false);
    selectionChanged();
}

void MyProjectsViewController::deleteSelected()
{
    trash(selectedIds());
}

bool MyProjectsViewController::canDeleteItemAt(CollectionView *collectionView, const IndexPath &indexPath)
{
    (void)collectionView;
    return indexPath.item >= 0 && indexPath.item < myProjectVM().promptStabilityData.size();
}

void MyProjectsViewController::deleteItemAt(CollectionView *collectionView, const IndexPath &indexPath)
{
    // As the Delete button does for a selection of one, with the same Undo.
    if (canDeleteItemAt(collectionView, indexPath))
        trash({myProjectVM().promptStabilityData.at(indexPath.item)._id});
}

// Shared by the Delete key, the selection bar and the grid's single-item delete. On failure it
// shows the model's reason and returns before the selection is touched, so the same projects stay
// picked for another try.
void MyProjectsViewController::trash(const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    installReload();
    const auto batch = myProjectVM().trashProjects(ids);
    if (!batch) {
        Helper::showErrorAlert(myProjectVM().actionError);
        return;
    }
    m_selection.clear();
    selectionChanged();
    const QPointer<MyProjectsViewController> screen(this);
    const QString message = ids.size() == 1 ? tr("Moved 1 project to the Trash")
                                            : tr("Moved %1 projects to the Trash").arg(ids.size());
    // The toast can outlive this screen, so Undo holds it weakly and does nothing once it is gone.
    // It carries its own copy of the batch, so a later delete does not change what this Undo
    // restores.
    UndoToast::show(this, message, [screen, batch] {
        if (!screen)
            return;
        screen->installReload();
        if (!screen->myProjectVM().restore(*batch))
            Helper::showErrorAlert(screen->myProjectVM().actionError);
    });
}

// Nothing is redrawn here on success; the tiles' stars are refreshed through the reload callback
// installed just before the change.
void MyProjectsViewController::setSelectedStarred(bool starred)
{
    const QList<QUuid> ids = selectedIds();
    if (ids.isEmpty())
        return;
    installReload();
    if (!myProjectVM().setFavourite(ids, starred))
        Helper::showErrorAlert(myProjectVM().actionError);
}

// With nothing picked, export covers all shown projects, so a search or filter narrows it. With
// picks, the full projects are looked up by id and keep the grid's order; an id without a loaded
// project is skipped.
void MyProjectsViewController::exportAction()
{
    QList<PromptStabilityData> projects;
    if (m_selection.isEmpty()) {
        projects = myProjectVM().promptStabilityData;
    } else {
        QHash<QUuid, const PromptStabilityData *> byId;
        for (const PromptStabilityData &project : myProjectVM().loaded())
            byId.insert(project._id, &project);
        for (const QUuid &id : selectedIds()) {
            if (const PromptStabilityData *project = byId.value(id))
                projects.append(*project);
        }
    }
    if (projects.isEmpty())
        return;
    const QPointer<MyProjectsViewController> screen(this);
    // The list is copied into the callback, so what gets exported is the choice as it stood when
    // the dialog opened, even if the selection changes meanwhile. No path, or an empty one, ends
    // the export without a message.
    UiServices::fileChooser().chooseFileToSave(this, tr("Export pictures"), tr("Tolvane pictures.zip"),
        tr("ZIP archive (*.zip);;Folder (*)"), this, [screen, projects](const std::optional<QString> &path) {
            if (screen && path && !path->isEmpty())
                screen->exportTo(projects, *path);
        });
}

void MyProjectsViewController::exportTo(const QList<PromptStabilityData> &projects, const QString &target)
{
    ExportProgressPanel::start(this, projects, target);
}

// Answers both whether Compare is enabled and what it shows, so the two cannot disagree. Two picks
// give the two projects in grid order; one pick gives the same project twice, as first and last id
// are then equal. No picks or more than two give nothing.
std::optional<std::pair<PromptStabilityData, PromptStabilityData>> MyProjectsViewController::comparedPair() const
{
    const QList<QUuid> ids = selectedIds();
    if (ids.isEmpty() || ids.size() > 2)
        return std::nullopt;
    std::optional<PromptStabilityData> left, right;
    // m_viewModel needs no check here: selectedIds is empty without a model, and the method has
    // already returned in that case.
    for (const PromptStabilityData &project : m_viewModel->loaded()) {
        if (project._id == ids.first())
            left = project;
        if (project._id == ids.last())
            right = project;
    }
    // One project compares its own first two pictures.
    if (!left || !right || (ids.size() == 1 && left->resultImages.size() < 2))
        return std::nullopt;
    return std::make_pair(*left, *right);
}

void MyProjectsViewController::compareSelected()
{
    const auto pair = comparedPair();
    if (!pair)
        return;
    auto *compare = new CompareViewController;
    const bool sameProject = pair->first._id == pair->second._id;
    // The numbers are picture positions. Two projects are compared by their first pictures, 0 and
    // 0; a single project by its own first and second, 0 and 1, which comparedPair has made sure
    // exist.
    compare->setPictures(pair->first, 0, pair->second, sameProject ? 1 : 0);
    present(compare, true);
}

void MyProjectsViewController::openTrash()
{
    auto *trash = new TrashViewController;
    // Only marks the library as changed, however many changes the Trash makes; viewWillAppear then
    // does a single reload on the way back.
    connect(trash, &TrashViewController::libraryChanged, this, [this] { m_needsReload = true; });
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(trash, true);
    else
        present(trash, true);
}

// Chooses the grid's background from three cases in strict order: read error, projects present,
// nothing to show. Each branch nulls the pointer of a view it replaces or removes, because
// applyLook styles whichever of the two pointers is set.
void MyProjectsViewController::updateEmptyState()
{
    // A file that could not be read is not an empty library.
    if (!myProjectVM().loadError.isEmpty()) {
        if (!m_readErrorView) {
            m_readErrorView = new ProjectsReadErrorView;
            connect(m_readErrorView, &ProjectsReadErrorView::tryAgain, this,
                &MyProjectsViewController::reloadViewModel);
            myProjectsCollectionView->setBackgroundView(m_readErrorView);
            m_emptyStateLabel = nullptr;
        }
        m_readErrorView->setReason(myProjectVM().loadError);
        applyLook();
        return;
    }
    if (m_readErrorView) {
        myProjectsCollectionView->setBackgroundView(nullptr);
        m_readErrorView = nullptr;
    }
    const bool empty = myProjectVM().promptStabilityData.isEmpty();
    if (!empty) {
        myProjectsCollectionView->setBackgroundView(nullptr);
        m_emptyStateLabel = nullptr;
        return;
    }
    if (m_emptyStateLabel) {
        // The same label says "no projects" or "no match" as the search changes.
        applyLook();
        return;
    }
    m_emptyStateLabel = new QLabel;
    m_emptyStateLabel->setObjectName(QStringLiteral("emptyStateLabel"));
    m_emptyStateLabel->setAlignment(Qt::AlignCenter);
    m_emptyStateLabel->setWordWrap(true);
    myProjectsCollectionView->setBackgroundView(m_emptyStateLabel);
    applyLook();
}

// Scales the picture's proportions to the column: a 512 by 768 picture in a column 170 wide gets
// 170 * 768 / 512 = 255. A missing model or an index outside the list gives a square, so the
// layout always gets a usable height.
double MyProjectsViewController::itemHeight(int index, double columnWidth) const
{
    if (!m_viewModel || index < 0 || index >= m_viewModel->promptStabilityData.size())
        return columnWidth;
    const PromptStabilityData &project = m_viewModel->promptStabilityData.at(index);
    // Stored projects always have a width; a square tile is the sound answer if one has none.
    if (project.width <= 0 || project.height <= 0)
        return columnWidth;
    return columnWidth * double(project.height) / double(project.width);
}

int MyProjectsViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(myProjectVM().promptStabilityData.size());
}

CollectionViewCell *MyProjectsViewController::cellForItemAt(
    CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = collectionView->dequeueReusableCell<ProjectGridCell>(cellIdentifier, indexPath);
    const QList<PromptStabilityData> &projects = myProjectVM().promptStabilityData;
    // An index past the end still has to yield a cell, so the dequeued one is returned without
    // content.
    if (indexPath.item >= projects.size())
        return cell;
    const PromptStabilityData &project = projects.at(indexPath.item);
    if (!project.resultImages.isEmpty() && project.resultImages.first().url)
        cell->showPicture(*project.resultImages.first().url, tileCornerRadius);
    else
        cell->tile()->setCornerRadius(tileCornerRadius);
    cell->setAccessibleName(project.propmt.value_or(QString()));
    // One favourite picture is enough to star the tile, even when the project itself is not
    // marked.
    const bool starred = project.isFavourite
        || std::any_of(project.resultImages.cbegin(), project.resultImages.cend(),
            [](const ResultImage &image) { return image.isFavourite; });
    cell->setStarred(starred);
    cell->setPicked(m_selection.isSelected(project._id));
    return cell;
}

void MyProjectsViewController::didSelectItemAt(CollectionView *collectionView, const IndexPath &indexPath)
{
    const QList<PromptStabilityData> &shown = myProjectVM().promptStabilityData;
    const auto *cell = qobject_cast<ProjectGridCell *>(collectionView->cellForItem(indexPath));
    // The grid reports only the position, so the keys held during the click are read from the
    // tile. If the tile cannot be found, the click counts as one without modifiers.
    const Qt::KeyboardModifiers keys = cell ? cell->lastModifiers() : Qt::KeyboardModifiers();
    if (indexPath.item >= 0 && indexPath.item < shown.size()
        && (m_selection.isSelecting() || (keys & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)))) {
        // Shift wins when held together with Ctrl or Meta. The plain gesture is reached only in
        // selection mode, since a plain click outside it opens the project instead. The shown ids
        // go along because a range depends on the current grid order.
        const ProjectSelection::Gesture gesture = (keys & Qt::ShiftModifier) ? ProjectSelection::Gesture::range
            : (keys & (Qt::ControlModifier | Qt::MetaModifier))             ? ProjectSelection::Gesture::toggle
                                                                             : ProjectSelection::Gesture::plain;
        m_selection.click(shown.at(indexPath.item)._id, gesture, myProjectVM().shownIds());
        selectionChanged();
        return;
    }
    auto *detail = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
    if (!detail)
        return;
    const QList<PromptStabilityData> &projects = myProjectVM().promptStabilityData;
    if (indexPath.item >= 0 && indexPath.item < projects.size())
        detail->promptStabilityData = projects.at(indexPath.item);
    // Both delegates are set before presenting, so that edits and deletions made in the detail
    // screen reach draftChanged and draftDeleted.
    detail->delegate = this;
    detail->draftDelegate = this;
    present(detail, false);
}

// The same inset and spacing values that viewDidLoad sets on the waterfall layout; change them in
// both places.
std::optional<QMargins> MyProjectsViewController::insetForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return QMargins(sideInset, 0, sideInset, 0);
}

std::optional<double> MyProjectsViewController::minimumLineSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return spacing;
}

std::optional<double> MyProjectsViewController::minimumInteritemSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return spacing;
}

QSizeF MyProjectsViewController::sizeForItemAt(
    CollectionView *, WaterfallLayout *waterfall, const IndexPath &indexPath)
{
    const double column = waterfall->columnWidth(indexPath.section);
    return QSizeF(column, itemHeight(indexPath.item, column));
}

std::optional<int> MyProjectsViewController::columnCountForSection(
    CollectionView *collectionView, WaterfallLayout *, int)
{
    // Two columns at a phone's width, as many as fit when wider.
    return AdaptiveColumns::count(collectionView->width(), columnCount, spacing, 2 * sideInset);
}

// A confirmed deletion takes out just that project and redraws only if the model reports a
// removal. With isDeleted false there is no single tile to drop, so everything is loaded afresh.
void MyProjectsViewController::draftDeleted(const PromptStabilityData &project, bool isDeleted)
{
    if (isDeleted) {
        if (myProjectVM().removeProject(project))
            redraw();
        return;
    }
    reloadViewModel();
}

void MyProjectsViewController::draftChanged(const PromptStabilityData &project)
{
    if (myProjectVM().replaceProject(project))
        redraw();
}

void MyProjectsViewController::didUsePrompt(const QString &, const QImage &) { }

// Empties the shown list and redraws before loading, so the grid drops its old positions first.
// Also serves as the read error view's try-again action.
void MyProjectsViewController::reloadViewModel()
{
    myProjectVM().promptStabilityData.clear();
    redraw();
    loadProjects();
}

void MyProjectsViewController::settingButtonAction()
{
    ViewController *settings
        = AppStoryboard(AppStoryboard::main).instantiate(QStringLiteral("SettingViewController"));
    if (!settings)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(settings, true);
    else
        present(settings, true);
}

// Undoes the way the screen was opened: popped when it sits in a navigation controller, dismissed
// when it was presented.
void MyProjectsViewController::crossButtonAction()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    else
        dismiss(true);
}

void MyProjectsViewController::viewWillAppear(bool animated)
{
    // The screen brings its own bar.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Coming back from the settings screen may find another theme.
    ThemeManager::applyCurrentTheme(this);
    // Coming back from the Trash after a restore.
    if (m_needsReload && isViewLoaded()) {
        m_needsReload = false;
        reloadViewModel();
    }
}

void MyProjectsViewController::traitCollectionDidChange()
{
    if (isViewLoaded())
        myProjectsCollectionView->reloadData();
}

// Can be run again at any time; updateEmptyState does so whenever the background message changes,
// since the message text is written here too.
void MyProjectsViewController::applyLook()
{
    using T = ResultScreenTheme;
    ThemeRoles::setStyleSheet(
        this, QStringLiteral("MyProjectsViewController { background: @appBackground; }"));
    AttributedText title;
    title.text = tr("My Projects");
    title.font = T::font(StandardSize::h1, true);
    title.alignment = Qt::AlignCenter;
    title.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    title.applyTo(titleLabel);
    ThemeRoles::setTextColor(titleLabel, {AppColor::appTextWhiteColor});

    // Half of the 40 pixel side gives a radius of 20, which makes the square buttons round.
    const QString buttonStyle
        = QStringLiteral("QToolButton { background: @appGrayBackground; border: none; border-radius: %1px; }")
              .arg(barButtonSide / 2);
    const auto glyph = [](LibraryIcons::Glyph which) {
        return [which](const QColor &colour) { return QIcon(LibraryIcons::pixmap(which, colour, 22)); };
    };
    ThemeRoles::setIcon(crossButton, {AppColor::appTextTitleColor}, glyph(LibraryIcons::Glyph::close));
    ThemeRoles::setIcon(settingButton, {AppColor::appTextTitleColor}, glyph(LibraryIcons::Glyph::settings));
    ThemeRoles::setStyleSheet(crossButton, buttonStyle);
    ThemeRoles::setStyleSheet(settingButton, buttonStyle);

    if (m_readErrorView)
        m_readErrorView->setColours(T::colour(this, AppColor::appTextTitleColor),
            T::colour(this, AppColor::appTextPlaceholder), T::colour(this, AppColor::appGrayBackground));

    toolbar->applyColours(T::colour(this, AppColor::appTextWhiteColor), T::colour(this, AppColor::appGrayBackground),
        T::colour(this, AppColor::appBlueColor));
    selectionBar->applyColours(T::colour(this, AppColor::appTextWhiteColor),
        T::colour(this, AppColor::appGrayBackground), T::colour(this, AppColor::appBlueColor), QColor(0xE5, 0x48, 0x4D));
    searchField->setFont(T::font(StandardSize::h4));
    ThemeRoles::setStyleSheet(searchField,
        QStringLiteral("QLineEdit { background: @appGrayBackground; color: @appTextWhiteColor; border: none; "
                       "border-radius: 18px; padding: 8px 14px; min-height: 20px; }"));
    ThemeRoles::setColor(searchField, QPalette::PlaceholderText, {AppColor::appTextPlaceholder});

    if (m_emptyStateLabel) {
        // Judged by the parsed query and not the raw text, so input that yields an empty query
        // does not count as a search.
        const bool searching = !PromptSearchQuery(myProjectVM().searchText()).isEmpty();
        m_emptyStateLabel->setTextFormat(Qt::RichText);
        m_emptyStateLabel->setText(
            QStringLiteral("<div style='font-size:18px; font-weight:600;'>%1</div>"
                           "<div style='font-size:14px; margin-top:8px;'>%2</div>")
                .arg(searching ? tr("No matching projects") : tr("No projects yet"),
                    searching ? tr("No prompt has every word you typed.").toHtmlEscaped()
                              : tr("Every picture you create is kept here as a project.")));
        ThemeRoles::setTextColor(m_emptyStateLabel, {AppColor::appTextGray});
    }
}
