#pragma once

#include <QString>

// The user's own folders, as the desktop names them.
class UserFolders
{
public:
    // The Pictures folder (the desktop's setting, else ~/Pictures); it may not exist yet.
    static QString pictures();
    // Where a file dialog starts for pictures: the Pictures folder, made when `make` is true and
    // it is missing; the home folder when it is not there after all.
    static QString picturesOrHome(bool make);
};
