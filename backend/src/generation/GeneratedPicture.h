#pragma once

#include <QByteArray>
#include <QtGlobal>

// One finished picture: its PNG file and the seed it was made with.
struct GeneratedPicture
{
    QByteArray png;
    qint64 seed = 0;
};
