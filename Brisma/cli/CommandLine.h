#pragma once

// The headless face of the application: `brisma create ...`, `brisma projects`,
// `brisma history`, `brisma --help`. The command line's main() asks the first question and
// hands over to the second when the answer is yes, to the window's program when it is no.

// Whether the arguments are the command line's rather than the window's: anything but no
// arguments, the toolkit's options or a picture to open (see CommandLineParser::namesCommand).
bool isCommandLineInvocation(int argc, char **argv);

// Runs the command and returns its exit status (0 success, 1 failure, 2 usage error); it never
// calls exit(). Makes the core application object when there is none yet, and runs the event
// loop while the command waits for the backend.
int runCommandLine(int argc, char **argv);
