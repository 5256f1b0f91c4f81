#pragma once

class ViewController;

// The first screen of the main storyboard: the create screen in mode `new`, which the start-up
// puts at the root of the navigation stack.
class RootScreenFactory
{
public:
    static ViewController *makeInitialScreen();
};
