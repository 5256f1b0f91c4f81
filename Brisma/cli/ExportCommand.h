#pragma once

#include "cli/CommandLineInvocation.h"
#include "cli/ConsoleOutput.h"

#include <QObject>
#include <QPointer>

class LibraryExport;

// `brisma export [--search WORDS] [--favourites] OUT.zip|FOLDER`: the projects (all, or those the
// search and the star pick, as `brisma projects` lists them) written out as PNG pictures with
// their recipes and an index, with a progress line on a terminal. Ctrl-C cancels, leaving
// nothing under the target's name. The store must have been opened first.
class ExportCommand : public QObject
{
    Q_OBJECT

public:
    ExportCommand(const CommandLineInvocation &invocation, ConsoleOutput &output, QObject *parent = nullptr);
    ~ExportCommand() override;

    // finished may be emitted before start returns (no store, nothing to export).
    void start();
    void interrupt();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void finish(int exitCode);

    CommandLineInvocation m_invocation;
    ConsoleOutput &m_output;
    QPointer<LibraryExport> m_export;
    bool m_interrupted = false;
    bool m_finished = false;
};
