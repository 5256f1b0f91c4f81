#pragma once

class ViewController;

// The first screen of the main storyboard: the create screen when the package holds it,
// otherwise the placeholder that stands in for it.
class RootScreenFactory
{
public:
    static ViewController *makeInitialScreen();
};
