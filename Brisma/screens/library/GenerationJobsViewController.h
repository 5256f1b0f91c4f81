#pragma once

#include "core/model/PromptStabilityData.h"
#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

#include <QHash>
#include <functional>

class QueuedGeneration;
class GenerationJobRow;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The jobs list: every generation the user let go on in the background, and those an earlier run
// left unfinished, in the order they were queued, each with where it stands, Cancel while it is
// on its way and Open once it is kept as a project. It follows the shared jobs queue while open.
class GenerationJobsViewController : public ViewController
{
    Q_OBJECT

public:
    explicit GenerationJobsViewController(QWidget *keeper = nullptr);

    // Opens a finished job's project; the list has closed by then.
    std::function<void(const PromptStabilityData &project)> openProject;

    QToolButton *backButton = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *emptyLabel = nullptr;
    QScrollArea *scrollView = nullptr;

    // The rows in the order shown.
    QList<GenerationJobRow *> rows() const;

    void backButtonAction();

protected:
    void viewDidLoad() override;

private:
    void rebuildRows();
    void refreshRow(QueuedGeneration *job);
    void open(QueuedGeneration *job);
    void applyLook();

    QWidget *m_column = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QHash<QueuedGeneration *, GenerationJobRow *> m_rows;
};

BRISMA_STORYBOARD_SCREEN(main, GenerationJobsViewController)
