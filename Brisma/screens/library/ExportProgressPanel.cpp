/*
 * Runs a library export and shows its progress in a panel at the bottom of a screen. The static
 * start method creates the panel as a child of the screen and starts the export, whose signals
 * then drive the bar, the text and the end. The panel removes itself once the export reports that
 * it has finished, after passing the result on through its own signal. An event filter on the
 * screen keeps it in place when the screen is resized.
 */
#include "screens/library/ExportProgressPanel.h"

#include "core/viewmodel/LibraryExport.h"
#include "platform/HttpSession.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/Toast.h"
#include "store/Helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

ExportProgressPanel *ExportProgressPanel::start(
    QWidget *screen, const QList<PromptStabilityData> &projects, const QString &target)
{
    // The panel lives on its screen and reads its size, so without one there is no export and the
    // caller gets null.
    if (!screen)
        return nullptr;
    auto *panel = new ExportProgressPanel(screen, projects, target);
    panel->show();
    panel->raise();
    // Started last, when the constructor has connected the signals, so even a report made during
    // start() is shown.
    panel->m_export->start();
    return panel;
}

ExportProgressPanel::ExportProgressPanel(
    QWidget *screen, const QList<PromptStabilityData> &projects, const QString &target)
    : QFrame(screen)
    , m_export(new LibraryExport(projects, target, HttpSession::shared(), this))
{
    setObjectName(QStringLiteral("exportProgressPanel"));
    setAttribute(Qt::WA_StyledBackground);
    statusLabel = new QLabel(tr("Exporting\u2026"), this);
    statusLabel->setObjectName(QStringLiteral("exportStatusLabel"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("exportProgressBar"));
    progressBar->setAccessibleName(tr("Export progress"));
    // A range from 0 to 0 would turn the bar into Qt's busy indicator, so an export of no pictures
    // still gets a maximum of 1.
    progressBar->setRange(0, std::max(1, m_export->pictureCount()));
    progressBar->setTextVisible(false);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("exportCancelButton"));
    cancelButton->setAccessibleName(tr("Cancel the export"));
    cancelButton->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->addWidget(statusLabel);
    texts->addWidget(progressBar);
    row->addLayout(texts, 1);
    row->addWidget(cancelButton);
    const QColor background = AppColor::color(AppColor::startImageBGColor, screen);
    setStyleSheet(QStringLiteral("QFrame#exportProgressPanel { background-color: %1; border-radius: 10px; }"
                                 "QLabel { color: white; background: transparent; }"
                                 "QPushButton { color: white; background: transparent; border: 1px solid white; "
                                 "border-radius: 8px; padding: 6px 14px; }")
                      .arg(background.name(QColor::HexArgb)));

    connect(cancelButton, &QPushButton::clicked, this, [this] {
        // Cancelling is only a request: the panel stays, with the button disabled against a second
        // click, until the finished signal arrives.
        cancelButton->setEnabled(false);
        statusLabel->setText(tr("Cancelling\u2026"));
        if (m_export)
            m_export->cancel();
    });
    connect(m_export, &LibraryExport::progress, this, [this](int done, int total) {
        progressBar->setMaximum(std::max(1, total));
        progressBar->setValue(done);
        statusLabel->setText(tr("Exporting %1 of %2 pictures").arg(done).arg(total));
    });
    connect(m_export, &LibraryExport::finished, this, [this](bool ok, const QString &message) {
        QWidget *screen = parentWidget();
        hide();
        // A brief toast is enough for a complete export or one the user cancelled. An export that
        // ended well but lacks some pictures goes to the alert, as a failed one does.
        if ((ok && m_export->missing().isEmpty()) || m_export->isCancelled())
            Toast::show(message, QRect(20, screen->height() - 100, screen->width() - 40, 60), screen);
        else
            Helper::showErrorAlert(message);
        Q_EMIT finished(ok, message);
        // Deletion waits for the event loop, because this code still runs inside a signal of the
        // export, which the panel owns.
        deleteLater();
    });
    screen->installEventFilter(this);
    place();
}

bool ExportProgressPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A child widget is not told when its parent changes size, hence the filter. The event is
    // passed on, so the screen still handles it.
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void ExportProgressPanel::place()
{
    const QWidget *screen = parentWidget();
    // A 600 wide screen gives the full 520 starting at 40; a 400 wide one gives 376 starting at
    // 12.
    const int width = std::min(screen->width() - 24, 520);
    const int height = std::max(64, sizeHint().height());
    // Keeps 16 pixels free below: on an 800 high screen a 64 high panel starts at 720.
    setGeometry((screen->width() - width) / 2, screen->height() - height - 16, width, height);
}
