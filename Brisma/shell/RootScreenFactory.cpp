#include "shell/RootScreenFactory.h"

#include "shell/AppStoryboard.h"
#include "shell/CreatePlaceholderViewController.h"

ViewController *RootScreenFactory::makeInitialScreen()
{
    const AppStoryboard main(AppStoryboard::main);
    const QString createScreen = QStringLiteral("CreateStyleViewController");
    if (main.contains(createScreen))
        return main.instantiate(createScreen);
    return new CreatePlaceholderViewController;
}
