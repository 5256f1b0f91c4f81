#pragma once

// The application's main routine: makes the application and its delegate, runs the start-up
// sequence, builds the window from the main storyboard with the first screen at the root of a
// navigation stack, forwards the process and scene events and runs the event loop.
class ApplicationMain
{
public:
    static int run(int argc, char **argv);
};
