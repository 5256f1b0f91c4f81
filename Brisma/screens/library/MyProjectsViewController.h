#pragma once

#include "core/viewmodel/MyProjectViewModel.h"
#include "core/viewmodel/ProjectSelection.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayoutDelegate.h"
#include "screens/library/DeletedDraftModel.h"
#include "screens/library/SuggestedStyleDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <memory>
#include <optional>
#include <utility>

class CollectionView;
class QLabel;
class ProjectsReadErrorView;
class ProjectsSelectionBar;
class ProjectsToolbar;
class QLineEdit;
class QToolButton;
class WaterfallLayout;

// The projects screen: every stored project as a tile of its first picture, in two columns,
// each tile at its project's aspect ratio. A tap opens the project in the ideas sheet, where
// its pictures can be deleted; the grid follows. Ctrl-click, Shift-click, Ctrl+A or the Select
// button pick many projects, to star, delete (to the Trash, with Undo), export or compare them.
class MyProjectsViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegateFlowLayout,
                                 public WaterfallLayoutDelegate,
                                 public DeletedDraftModel,
                                 public SuggestedStyleDelegate
{
    Q_OBJECT

public:
    static constexpr int columnCount = 2;
    static constexpr double spacing = 10.0;
    static constexpr int sideInset = 10;
    static constexpr double tileCornerRadius = 10.0;
    // The projects read before the first frame (more than any window shows at once), then how
    // many are read at a time after it.
    static constexpr int firstPageSize = 60;
    static constexpr int laterPageSize = 500;

    explicit MyProjectsViewController(QWidget *keeper = nullptr);
    ~MyProjectsViewController() override;

    QToolButton *settingButton = nullptr;
    QToolButton *crossButton = nullptr;
    QLabel *titleLabel = nullptr;
    // Narrows the grid to the projects whose prompt has the typed words, as they are typed.
    QLineEdit *searchField = nullptr;
    CollectionView *myProjectsCollectionView = nullptr;
    WaterfallLayout *layout = nullptr;
    ProjectsToolbar *toolbar = nullptr;
    ProjectsSelectionBar *selectionBar = nullptr;
    // Made on first use.
    MyProjectViewModel &myProjectVM();

    // The height of tile i for a column width: the project's height ÷ width of it.
    double itemHeight(int index, double columnWidth) const;

    // CollectionViewDataSource
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    // CollectionViewDelegateFlowLayout
    void didSelectItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    // Assistive technology deletes one project as the Delete button does.
    bool canDeleteItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    void deleteItemAt(CollectionView *collectionView, const IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;
    std::optional<double> minimumLineSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAt(
        CollectionView *collectionView, CollectionViewFlowLayout *layout, int section) override;
    // WaterfallLayoutDelegate
    using CollectionViewDelegateFlowLayout::sizeForItemAt;
    QSizeF sizeForItemAt(
        CollectionView *collectionView, WaterfallLayout *layout, const IndexPath &indexPath) override;
    std::optional<int> columnCountForSection(
        CollectionView *collectionView, WaterfallLayout *layout, int section) override;
    // DeletedDraftModel
    void draftDeleted(const PromptStabilityData &project, bool isDeleted) override;
    void draftChanged(const PromptStabilityData &project) override;
    // SuggestedStyleDelegate: reusing a prompt has no effect on this screen.
    void didUsePrompt(const QString &prompt, const QImage &image) override;

    const ProjectSelection &selection() const { return m_selection; }
    // The projects picked, in the order shown.
    QList<QUuid> selectedIds() const;
    // What Compare shows for the selection: two projects, or one project twice; nothing when
    // the selection has no two pictures to compare.
    std::optional<std::pair<PromptStabilityData, PromptStabilityData>> comparedPair() const;

public Q_SLOTS:
    void settingButtonAction();
    void crossButtonAction();
    void reloadViewModel();
    // Ctrl+A: every project shown.
    void selectAllShown();
    void clearSelection();
    // The picked projects go to the Trash; an Undo toast brings them back.
    void deleteSelected();
    void setSelectedStarred(bool starred);
    // The picked projects, or every project shown when none is picked (a search's result).
    void exportAction();
    void compareSelected();
    void openTrash();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Moves the projects to the Trash, with a toast that can undo it.
    void trash(const QList<QUuid> &ids);
    void loadProjects();
    void loadMoreLater();
    void installReload();
    void redraw();
    void updateEmptyState();
    void applyLook();
    void selectionChanged();
    void exportTo(const QList<PromptStabilityData> &projects, const QString &target);

    ProjectSelection m_selection;
    // The Trash gave something back while this screen was hidden.
    bool m_needsReload = false;

    std::unique_ptr<MyProjectViewModel> m_viewModel;
    QLabel *m_emptyStateLabel = nullptr;
    ProjectsReadErrorView *m_readErrorView = nullptr;
    bool m_moreQueued = false;
};

BRISMA_STORYBOARD_SCREEN(profile, MyProjectsViewController)
