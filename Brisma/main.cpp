#include "cli/CommandLine.h"
#include "shell/app/ApplicationMain.h"

int main(int argc, char *argv[])
{
    // Commands run headless: no window, no display needed.
    if (isCommandLineInvocation(argc, argv))
        return runCommandLine(argc, argv);
    return ApplicationMain::run(argc, argv);
}
