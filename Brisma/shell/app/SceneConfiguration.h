#pragma once

#include <QString>

// What a connecting scene is built from: its name and the storyboard of its first screen.
struct SceneConfiguration
{
    QString name;
    QString sessionRole;
    QString storyboardName;
};
