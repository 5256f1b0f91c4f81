#pragma once

#include <QImage>

// Renders a result picture the way the result screens save and share it: the picture drawn
// aspect-fit into a transparent bitmap of its own point size, at the main screen's scale.
class ResultImageRenderer
{
public:
    // A null image for a null picture.
    static QImage render(const QImage &picture, qreal screenScale);
    // At the scale of the primary screen (1 when there is none).
    static QImage render(const QImage &picture);
};
