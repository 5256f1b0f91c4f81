#pragma once

#include "cli/CommandLineInvocation.h"
#include "cli/ConsoleOutput.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class CreateCommand;
class ExportCommand;

// Runs one command line: reads the arguments, chooses the data folder, opens what the command
// needs and runs it. Work that waits for the backend runs on the event loop; finished tells the
// exit status, possibly before start returns.
class CommandLineTool : public QObject
{
    Q_OBJECT

public:
    CommandLineTool(QTextStream &out, QTextStream &err, QObject *parent = nullptr);
    ~CommandLineTool() override;

    // The arguments as the process received them, the program name first.
    void start(const QStringList &arguments);

    // Ctrl-C: a running generation is cancelled at the backend before the tool finishes.
    void interrupt();
    // Whether a progress line is shown while waiting (standard error is a terminal).
    void setShowsProgress(bool shows) { m_output.setShowsProgress(shows); }

    bool isFinished() const { return m_finished; }
    int exitCode() const { return m_exitCode; }

Q_SIGNALS:
    void finished(int exitCode);

private:
    void run(const CommandLineInvocation &invocation);
    void useDataFolder(const QString &path);
    void openProjects();
    void finish(int exitCode);

    ConsoleOutput m_output;
    QPointer<CreateCommand> m_create;
    QPointer<ExportCommand> m_export;
    bool m_finished = false;
    int m_exitCode = 0;
};
