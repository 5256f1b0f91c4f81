/*
 * Decides whether the arguments belong to the command line and, if so, runs the tool under a core
 * application, returning its exit status. Results go to standard output, errors and alerts to
 * standard error.
 */
#include "cli/CommandLine.h"

#include "cli/CommandLineParser.h"
#include "cli/CommandLineTool.h"
#include "cli/ConsoleAlertPresenter.h"
#include "cli/InterruptSignal.h"
#include "platform/PlatformServices.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

bool isCommandLineInvocation(int argc, char **argv)
{
    return CommandLineParser::namesCommand(argumentsOf(argc, argv));
}

int runCommandLine(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    // The same names as the application's, so both keep projects, history and preferences in
    // one data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane.Ai"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    PlatformServices::setAlerts(std::make_shared<ConsoleAlertPresenter>(err));

    CommandLineTool tool(out, err);
    // Progress is shown only on a terminal, so redirected errors stay free of it.
    tool.setShowsProgress(::isatty(STDERR_FILENO) == 1);
    InterruptSignal interrupt;
    QObject::connect(&interrupt, &InterruptSignal::interrupted, &tool, &CommandLineTool::interrupt);
    // Connected before start(), because the tool may finish at any moment after it.
    QObject::connect(
        &tool, &CommandLineTool::finished, &tool, [](int exitCode) { QCoreApplication::exit(exitCode); });
    tool.start(argumentsOf(argc, argv));
    // A command that finished inside start() must not enter the event loop: exit() has no effect
    // before exec() runs, so the loop would never end.
    const int exitCode = tool.isFinished() ? tool.exitCode() : QCoreApplication::exec();

    // The presenter was built on the local stream err, so it is dropped before err goes out of
    // scope.
    PlatformServices::setAlerts(nullptr);
    return exitCode;
}
