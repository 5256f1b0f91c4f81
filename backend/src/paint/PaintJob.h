#pragma once

#include <QImage>
#include <QString>

// Everything one picture is painted from. Two equal jobs give byte-identical pictures.
struct PaintJob
{
    QString prompt;
    QString look; // a style's text: read for the look of the picture, never for things to draw
    int width = 512;
    int height = 512;
    int steps = 30;
    double cfgScale = 7.0;
    qint64 seed = 1;
    QString sampler = QStringLiteral("Automatic");
    QString engine = QStringLiteral("stable-diffusion-v1-5");
    QImage startImage; // null when the request has none
};
