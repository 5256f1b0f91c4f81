#pragma once

#include "core/model/EnhancerData.h"
#include "core/model/ModifierObject.h"
#include "core/viewmodel/ModifierListViewModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/library/ModifierListDelegate.h"
#include "screens/library/SectionHeaderViewDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;
class TableView;

// The modifier picker: the modifier catalogue in collapsible categories. Each tick appends the
// modifier's name to a prompt preview; apply hands the preview to the delegate as its new prompt.
class ModifiersListViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public SectionHeaderViewDelegate
{
    Q_OBJECT

public:
    static constexpr int shownLengthLimit = 500;
    static constexpr int tableBottomInset = 80;

    explicit ModifiersListViewController(QWidget *keeper = nullptr);

    WeakDelegate<ModifierListDelegate> delegate;
    QLabel *titleLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QWidget *enterPromptContainerView = nullptr;
    QWidget *enterPromtTextBackView = nullptr;
    QTextEdit *promptTextView = nullptr;
    QToolButton *clearPromptButton = nullptr;
    QLabel *totalStringCountLabel = nullptr;
    TableView *modifiersListTableView = nullptr;
    QWidget *bottomContainerView = nullptr;
    QPushButton *cancelModifiersButton = nullptr;
    QPushButton *applyModifiersButton = nullptr;

    QList<ModifierObject> modifierObject;
    QStringList modifiersArray;

    // The preview's text; empty while the placeholder shows.
    QString previewText() const;
    bool isShowingPlaceholder() const { return m_showsPlaceholder; }

    // The catalogue: the cached copy at once, a fresh one (every category closed, nothing ticked)
    // when the backend answers.
    ModifierListViewModel *const modifierListVM;

    // TableViewDataSource
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAt(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    std::optional<int> heightForRowAt(TableView *tableView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAt(TableView *tableView, const IndexPath &indexPath) override;
    // SectionHeaderViewDelegate
    void sectionHeaderTapped(int section) override;

public Q_SLOTS:
    void applyModifiersAction();
    void cancelModifiersAction();
    void clearPromptTextAction();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void resizeEvent(QResizeEvent *event) override;
    void traitCollectionDidChange() override;

private:
    void modifiersLoaded(const QList<ModifierObject> &modifiers);
    void toggleRow(int section, int row);
    // Rows of a section that just opened appear with a fade.
    void fadeInRows(int section);
    void rebuildPreview();
    void showPlaceholder();
    void applyLook();
    void applyShadows();

    bool m_showsPlaceholder = true;
    QWidget *m_veil = nullptr;
};

BRISMA_STORYBOARD_SCREEN(exportMode, ModifiersListViewController)
