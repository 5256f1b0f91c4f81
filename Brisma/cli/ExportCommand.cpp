/*
 * Loads the projects from the open store, narrows them by search words and star, and hands what
 * remains to a LibraryExport using the shared HTTP session. From then on control comes back
 * through that object's signals: progress redraws the console line, and finished prints the
 * outcome and picks the exit code. interrupt() only marks the run and cancels a live exporter,
 * leaving the exit code to the same finished handler. Every ending goes through finish(), which
 * emits at most once.
 */
#include "cli/ExportCommand.h"

#include "cli/ExitCode.h"
#include "core/viewmodel/LibraryExport.h"
#include "core/viewmodel/MyProjectViewModel.h"
#include "platform/HttpSession.h"
#include "store/DBManager.h"

ExportCommand::ExportCommand(const CommandLineInvocation &invocation, ConsoleOutput &output, QObject *parent)
    : QObject(parent)
    , m_invocation(invocation)
    , m_output(output)
{
}

ExportCommand::~ExportCommand() = default;

void ExportCommand::start()
{
    if (!DBManager::shared().localDB()) {
        m_output.printError(
            QStringLiteral("The project store could not be opened: %1").arg(DBManager::shared().openError()));
        finish(ExitCode::failure);
        return;
    }
    MyProjectViewModel projects;
    projects.loadProjects();
    if (!projects.loadError.isEmpty()) {
        m_output.printError(projects.loadError);
        finish(ExitCode::failure);
        return;
    }
    if (!m_invocation.searchWords.isEmpty())
        projects.search(m_invocation.searchWords);
    if (m_invocation.favouritesOnly) {
        LibraryQuery query;
        query.favouritesOnly = true;
        projects.setQuery(query);
    }
    if (projects.promptStabilityData.isEmpty()) {
        m_output.printError(QStringLiteral("No project to export."));
        finish(ExitCode::failure);
        return;
    }

    auto *exporter = new LibraryExport(projects.promptStabilityData, m_invocation.exportTarget, HttpSession::shared(), this);
    m_export = exporter;
    connect(exporter, &LibraryExport::progress, this, [this](int done, int total) {
        m_output.printProgress(QStringLiteral("Exporting: %1 of %2 pictures").arg(done).arg(total));
    });
    connect(exporter, &LibraryExport::finished, this, [this, exporter](bool ok, const QString &message) {
        m_output.clearProgress();
        for (const QString &missing : exporter->missing())
            m_output.printError(QStringLiteral("Not exported: %1").arg(missing));
        m_output.printError(message);
        exporter->deleteLater();
        // An interrupt outranks the exporter's own verdict. Otherwise a single missing picture
        // makes the run a failure even when ok is true. missing() can still be read here because
        // deleteLater() waits for the event loop.
        if (m_interrupted)
            finish(ExitCode::interrupted);
        else
            finish(ok && exporter->missing().isEmpty() ? ExitCode::success : ExitCode::failure);
    });
    // Started after both connections are made, so signals emitted during start() still reach the
    // handlers.
    exporter->start();
}

void ExportCommand::interrupt()
{
    // Set before cancel(), so the finished handler sees it even if cancel() emits at once.
    m_interrupted = true;
    if (m_export)
        m_export->cancel();
    else
        finish(ExitCode::interrupted);
}

void ExportCommand::finish(int exitCode)
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls back into this object cannot cause a second one.
    m_finished = true;
    Q_EMIT finished(exitCode);
}
