/*
 * Builds the application's first screen by instantiating CreateStyleViewController from the main
 * storyboard.
 */
#include "shell/app/RootScreenFactory.h"

#include "screens/create/CreateStyleViewController.h"
#include "shell/widgets/AppStoryboard.h"

ViewController *RootScreenFactory::makeInitialScreen()
{
    return AppStoryboard(AppStoryboard::main).instantiate<CreateStyleViewController>();
}
