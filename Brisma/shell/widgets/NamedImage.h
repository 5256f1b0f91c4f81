#pragma once

#include <QImage>
#include <QString>

// A picture of the application's image assets, found by its name alone (as the catalogues and
// the screens name them: "noneIcon", "smile", "imgPlaceholder"), whichever folder of the
// resources holds it.
class NamedImage
{
public:
    // A null image when no asset has that name.
    static QImage named(const QString &name);
};
