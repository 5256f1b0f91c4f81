#include "shell/app/ApplicationMain.h"

// The window's program, started by `brisma` with no arguments and by the command line's program
// with a picture to open or the toolkit's options.
int main(int argc, char *argv[])
{
    return ApplicationMain::run(argc, argv);
}
