#pragma once

#include <QObject>
#include <functional>

// Work the first frame does not need (network set-up, catalogue requests, media) waits here
// until that frame is on screen, so start-up pays only for what the user sees first. Nothing
// waits unless the application holds the gate while it starts: tests and the command line run
// such work at once, as before.
class FirstFrameGate
{
public:
    // Held from process start until open(); the work handed in meanwhile waits.
    static void hold();
    // Runs the waiting work, in the order it was handed in, and lets later work run at once.
    static void open();
    static bool isOpen();
    // Runs `work` now when the gate is open, else once it opens; dropped when `context` is gone
    // by then.
    static void whenOpen(QObject *context, std::function<void()> work);
};
