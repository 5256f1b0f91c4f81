#include "cli/CommandLine.h"
#include "launch/ProgramHandOver.h"

// The command line's program: headless, no widgets linked. Arguments that name no command are
// the window's, which lies beside this program in the build tree and once installed.
int main(int argc, char *argv[])
{
    if (!isCommandLineInvocation(argc, argv))
        return ProgramHandOver::exec("brisma-window", {ProgramHandOver::ownFolder()}, argv);
    return runCommandLine(argc, argv);
}
