#include "launch/ProgramHandOver.h"

// `brisma` itself loads no Qt: it hands the process to the window's program or to the command
// line's, so that a command never pays for the widgets. Which arguments are a command is decided
// by the command line's program alone; it hands on to the window what is not (a picture to open,
// the toolkit's options).
int main(int argc, char *argv[])
{
    const std::string own = ProgramHandOver::ownFolder();
    // Installed, the two programs lie in a folder of their own; in the build tree, beside this one.
    const std::vector<std::string> folders {own.empty() ? own : own + "/" BRISMA_PROGRAM_RELATIVE_DIR, own};
    return ProgramHandOver::exec(argc > 1 ? "brisma-cli" : "brisma-window", folders, argv);
}
