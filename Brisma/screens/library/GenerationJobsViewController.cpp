/*
 * Lists the jobs of the shared generation queue as rows and keeps them in step with it. A change
 * of the list itself runs rebuildRows, which reuses the rows of jobs that stay; a change or the
 * end of one job only refreshes its row. m_rows maps each job to its row, while the order on
 * screen lives in the layout, which rows() reads back. Opening a job looks up its project in the
 * local store, closes the list and then hands the project to openProject.
 */
#include "screens/library/GenerationJobsViewController.h"

#include "core/viewmodel/GenerationQueue.h"
#include "screens/library/GenerationJobRow.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/BackTitleBar.h"
#include "shell/widgets/CreateScreenIcons.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "store/ObjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wider than a phone, the rows keep a readable width in the middle.
constexpr int readableWidth = 640;

} // namespace

GenerationJobsViewController::GenerationJobsViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("GenerationJobsViewController"));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void GenerationJobsViewController::viewDidLoad()
{
    // A QWidget subclass without a paintEvent of its own needs this attribute to draw the
    // background given by its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto *screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 12, 0, 0);
    screen->setSpacing(12);

    const BackTitleBar bar = BackTitleBar::make(this);
    bar.row->setContentsMargins(12, 0, 12, 0);
    backButton = bar.backButton;
    titleLabel = bar.titleLabel;
    connect(backButton, &QToolButton::clicked, this, &GenerationJobsViewController::backButtonAction);
    screen->addLayout(bar.row);

    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("jobsScrollView"));
    // The content follows the width of the scroll area, so long prompts wrap and no sideways
    // scrolling is needed.
    scrollView->setWidgetResizable(true);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("jobsContent"));
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(16, 4, 16, 24);
    m_column = new QWidget(content);
    // In a content width of 1000 the side margins leave 968, and the column stops at 640.
    m_column->setMaximumWidth(readableWidth);
    centring->addWidget(m_column);
    m_rowsLayout = new QVBoxLayout(m_column);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    emptyLabel = new QLabel(tr("No jobs. Choose “Keep working” while pictures are made, and they are listed here."), m_column);
    emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    emptyLabel->setWordWrap(true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    // The note stays at position 0 of the column and the stretch at the end; rebuildRows counts on
    // this when it inserts rows from position 1.
    m_rowsLayout->addWidget(emptyLabel);
    m_rowsLayout->addStretch(1);
    scrollView->setWidget(content);
    screen->addWidget(scrollView, 1);

    // Needs the buttons, labels and object names from above to be in place.
    applyLook();
    GenerationQueue &queue = GenerationQueue::shared();
    connect(&queue, &GenerationQueue::listChanged, this, &GenerationJobsViewController::rebuildRows);
    connect(&queue, &GenerationQueue::jobChanged, this, &GenerationJobsViewController::refreshRow);
    connect(&queue, &GenerationQueue::jobEnded, this, [this](QueuedGeneration *job) { refreshRow(job); });
    // The signals tell only of later changes, so the jobs already queued are listed here.
    rebuildRows();
}

// Empty before the view is loaded. The cast leaves out the note, and the stretch has no widget at
// all.
QList<GenerationJobRow *> GenerationJobsViewController::rows() const
{
    QList<GenerationJobRow *> shown;
    for (int index = 0; m_rowsLayout && index < m_rowsLayout->count(); ++index) {
        if (auto *row = qobject_cast<GenerationJobRow *>(m_rowsLayout->itemAt(index)->widget()))
            shown.append(row);
    }
    return shown;
}

// Matches the rows to the queue. take() removes each row that is still wanted from m_rows, so what
// is left there belongs to jobs no longer listed. With rows for A, B and C and a queue of B, C and
// D, the rows of B and C are reused, D gets a new one and A's is deleted. Reusing a row also keeps
// its state, such as a Cancel already pressed.
void GenerationJobsViewController::rebuildRows()
{
    const QList<QueuedGeneration *> &jobs = GenerationQueue::shared().jobs();
    QHash<QueuedGeneration *, GenerationJobRow *> kept;
    for (QueuedGeneration *job : jobs) {
        GenerationJobRow *row = m_rows.take(job);
        if (!row) {
            row = new GenerationJobRow(job, m_column);
            connect(row, &GenerationJobRow::openRequested, this, &GenerationJobsViewController::open);
        }
        kept.insert(job, row);
    }
    // The job pointers serve only as keys here and are not followed, so it does not matter whether
    // a job that left the queue still exists.
    for (GenerationJobRow *gone : std::as_const(m_rows))
        delete gone;
    m_rows = kept;
    // In the queue's order, after the empty note (hidden) and before the stretch.
    for (GenerationJobRow *row : std::as_const(m_rows))
        m_rowsLayout->removeWidget(row);
    // Taking a row out of the layout does not delete it, so all can be put back in the queue's
    // order, first to last.
    int position = 1;
    for (QueuedGeneration *job : jobs) {
        GenerationJobRow *row = m_rows.value(job);
        m_rowsLayout->insertWidget(position++, row);
        row->refresh();
        row->show();
    }
    emptyLabel->setVisible(jobs.isEmpty());
}

void GenerationJobsViewController::refreshRow(QueuedGeneration *job)
{
    // value() gives null for a job without a row, and its signal is then ignored.
    if (GenerationJobRow *row = m_rows.value(job))
        row->refresh();
}

void GenerationJobsViewController::open(QueuedGeneration *job)
{
    ObjectStore *store = DBManager::shared().localDB();
    // Without a store, a project id or a stored project the result is empty, and the list stays
    // open under the alert.
    const std::optional<PromptStabilityData> project
        = store && job->projectId() ? store->promptStabilityData(*job->projectId()) : std::nullopt;
    if (!project) {
        Helper::showErrorAlert(tr("This project is no longer among your projects."));
        return;
    }
    // The callback and the project are captured as copies, not through this, so the completion
    // does not depend on the controller still existing when it runs.
    const auto opener = openProject;
    dismiss(false, [opener, found = *project] {
        if (opener)
            opener(found);
    });
}

void GenerationJobsViewController::backButtonAction()
{
    dismiss(true);
}

void GenerationJobsViewController::applyLook()
{
    using T = ResultScreenTheme;
    // The selectors must match the class name and the object names set in viewDidLoad.
    ThemeRoles::setStyleSheet(this,
        QStringLiteral("GenerationJobsViewController, QScrollArea#jobsScrollView, QWidget#jobsContent"
                       " { background: @appBackground; }")
            + ThemeRoles::scrollBarSheet());

    AttributedText title;
    title.text = tr("Jobs");
    title.font = T::font(StandardSize::h1, true);
    title.alignment = Qt::AlignCenter;
    title.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    title.applyTo(titleLabel);
    BackTitleBar::applyLook(backButton, titleLabel, [](const QColor &colour) {
        return CreateScreenIcons::icon(CreateScreenIcons::Kind::back, colour, 22);
    });

    emptyLabel->setFont(T::font(StandardSize::h3));
    ThemeRoles::setTextColor(emptyLabel, {AppColor::appTextGray});
}
