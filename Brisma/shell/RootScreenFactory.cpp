/*
 * Makes the first screen by instantiating the create screen's type from the main storyboard.
 */
#include "shell/RootScreenFactory.h"

#include "screens/create/CreateStyleViewController.h"
#include "shell/AppStoryboard.h"

ViewController *RootScreenFactory::makeInitialScreen()
{
    return AppStoryboard(AppStoryboard::main).instantiate<CreateStyleViewController>();
}
