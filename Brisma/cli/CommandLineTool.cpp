/*
 * Turns one argument list into one command and one exit status. The arguments are parsed, the data
 * folder is put in place, and the chosen command is dispatched. Listing, deleting, restoring and
 * history report their status straight away, while create and export live on as child objects that
 * report by signal. An interrupt reaches those two through guarded pointers, and the first status
 * reported is the one that stands.
 */
#include "cli/CommandLineTool.h"

#include "cli/CommandLineHelp.h"
#include "cli/CommandLineParser.h"
#include "cli/CreateCommand.h"
#include "cli/ExitCode.h"
#include "cli/HistoryCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ProjectsCommand.h"
#include "cli/TrashCommand.h"
#include "platform/DeploymentConfig.h"
#include "platform/PreferencesStore.h"
#include "store/DBManager.h"

#include <QDir>

CommandLineTool::CommandLineTool(QTextStream &out, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_output(out, err)
{
    PreferencesStore::onUnreadableFile([this](const QString &message) { m_output.printError(message); });
}

CommandLineTool::~CommandLineTool()
{
    // The handler captures this, so an empty one replaces it before m_output is destroyed.
    PreferencesStore::onUnreadableFile({});
}

// Must run after useDataFolder. A set-aside message is only reported; the command still goes on.
void CommandLineTool::openProjects()
{
    DBManager::shared().configureLocalDB();
    if (const QString setAside = DBManager::shared().setAsideMessage(); !setAside.isEmpty())
        m_output.printError(setAside);
}

void CommandLineTool::start(const QStringList &arguments)
{
    const ParsedCommandLine parsed = CommandLineParser::parse(arguments);
    if (!parsed.ok()) {
        m_output.printError(QStringLiteral("brisma: %1").arg(parsed.usageError));
        m_output.printError(CommandLineHelp::pointer());
        finish(ExitCode::usage);
        return;
    }
    run(*parsed.invocation);
}

void CommandLineTool::run(const CommandLineInvocation &invocation)
{
    // Answered ahead of the data folder and the store, so asking for help opens neither.
    if (invocation.command == CommandLineInvocation::Command::help) {
        m_output.print(CommandLineHelp::text(invocation.helpTopic).trimmed());
        finish(ExitCode::success);
        return;
    }

    // Before anything opens the store or the preferences.
    if (invocation.dataDir)
        useDataFolder(*invocation.dataDir);

    switch (invocation.command) {
    case CommandLineInvocation::Command::create: {
        openProjects();
        auto *command = new CreateCommand(invocation.create, m_output, this);
        // Stored before start() so that interrupt() can find the command from its first moment.
        m_create = command;
        // Connected before start(), since the command may finish inside that call. It is the
        // sender of the signal being handled, so deletion waits for the event loop.
        connect(command, &CreateCommand::finished, this, [this, command](int exitCode) {
            command->deleteLater();
            finish(exitCode);
        });
        command->start();
        return;
    }
    case CommandLineInvocation::Command::projects:
        openProjects();
        finish(ProjectsCommand::run(
            invocation.projectsAsJson, invocation.searchWords, m_output, invocation.favouritesOnly));
        return;
    case CommandLineInvocation::Command::deleteProjects:
        openProjects();
        finish(TrashCommand::deleteProjects(invocation.ids, m_output));
        return;
    case CommandLineInvocation::Command::restore:
        openProjects();
        finish(TrashCommand::restore(invocation.ids, m_output));
        return;
    case CommandLineInvocation::Command::trash:
        openProjects();
        finish(TrashCommand::list(invocation.emptyTrash, m_output));
        return;
    case CommandLineInvocation::Command::exportProjects: {
        openProjects();
        auto *command = new ExportCommand(invocation, m_output, this);
        m_export = command;
        connect(command, &ExportCommand::finished, this, [this, command](int exitCode) {
            command->deleteLater();
            finish(exitCode);
        });
        command->start();
        return;
    }
    // The one command besides help that does not open the projects.
    case CommandLineInvocation::Command::history:
        finish(HistoryCommand::run(invocation.clearHistory, invocation.searchWords, m_output));
        return;
    case CommandLineInvocation::Command::help:
        break;
    }
}

void CommandLineTool::interrupt()
{
    if (m_finished)
        return;
    if (m_create) {
        m_create->interrupt();
        return;
    }
    // At this point neither pointer being set means no child command is there to wind down, so the
    // tool reports the interruption itself.
    if (m_export) {
        m_export->interrupt();
        return;
    }
    finish(ExitCode::interrupted);
}

void CommandLineTool::useDataFolder(const QString &path)
{
    DeploymentConfig config = DeploymentConfig::current();
    // A relative path is resolved against the working directory: "art" under /home/u becomes
    // /home/u/art. The other settings keep their current values.
    config.dataDir = QDir(path).absolutePath();
    DeploymentConfig::setCurrent(config);
}

void CommandLineTool::finish(int exitCode)
{
    if (m_finished)
        return;
    // State is set before the signal, so a slot that reads isFinished() or exitCode() sees the
    // final values.
    m_finished = true;
    m_exitCode = exitCode;
    Q_EMIT finished(exitCode);
}
