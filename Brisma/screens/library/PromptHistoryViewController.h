#pragma once

#include "core/viewmodel/PromptHistoryViewModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/library/PromptHistoryDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class TableView;

// The prompt history: a sheet that slides up over the create screen, lists the prompts used
// before (newest first) and hands the chosen one back. A tap on the dimmed background or a
// long enough downward drag of the sheet closes it.
class PromptHistoryViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr double slideSeconds = 0.5;
    static constexpr double returnSeconds = 0.2;
    // The distance the sheet is moved below the screen to close it.
    static constexpr int hiddenBottomConstraint = -750;
    // A drag released further down than this closes the sheet.
    static constexpr double dismissDragDistance = 160.0;
    static constexpr int estimatedRowHeight = 50;

    explicit PromptHistoryViewController(QWidget *keeper = nullptr);

    QLabel *titleLabel = nullptr;
    QPushButton *clearAllButton = nullptr;
    // Narrows the rows to the prompts that have the typed words, highlighting them.
    QLineEdit *searchField = nullptr;
    TableView *promptListTableView = nullptr;
    QWidget *transparentBackgroundView = nullptr;
    QWidget *promptHistoryContainerView = nullptr;
    // The sheet's distance from the bottom edge: 0 in place, negative below the screen.
    int historyContainerBottomConstraint = hiddenBottomConstraint;
    WeakDelegate<PromptHistoryDelegate> delegate;
    PromptHistoryViewModel *promptHistoryVM = nullptr;

    double dimmingAlpha() const { return m_dimmingAlpha; }
    // How far a drag has moved the sheet down, on top of the constraint.
    double sheetTranslation() const { return m_translation; }
    QLabel *emptyStateLabel() const;

    // The drag of the sheet, by its phase and the vertical distance moved since it began.
    enum class PanPhase { Changed, Ended, Cancelled };
    void panGestureRecognizerHandler(PanPhase phase, double translationY);

    // TableViewDataSource
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAt(TableView *tableView, const IndexPath &indexPath) override;
    // TableViewDelegate
    void didSelectRowAt(TableView *tableView, const IndexPath &indexPath) override;

public Q_SLOTS:
    void clearAllAction();
    void tapGestureRecognizerHandler();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void traitCollectionDidChange() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int historyCount() const;
    void reloadHistory();
    void closeSheet();
    void animateSheet(double duration, int toConstraint, double toAlpha, std::function<void()> completion);
    void setDimmingAlpha(double alpha);
    void setTranslation(double translation);
    void placeSheet();
    void applyLook();

    double m_dimmingAlpha = 0.0;
    double m_translation = 0.0;
    bool m_closing = false;
    bool m_slidIn = false;
    // The drag in progress: where it started, in the screen's coordinates.
    std::optional<double> m_dragStartY;
    QPointer<QVariantAnimation> m_animation;
};

BRISMA_STORYBOARD_SCREEN(main, PromptHistoryViewController)
