#pragma once

class QWidget;

// Dims everything in a container except one view: an overlay in "appBackground" at half alpha
// with a hole the shape of the target, faded in over 0.2 s; removing it fades it out over 0.3 s.
class Spotlight
{
public:
    static constexpr int overlayTag = 1000001;

    // The overlay; null, and nothing shown, when the target is not inside the container (a
    // control under another screen has nothing to be lit on).
    static QWidget *show(QWidget *target, double cornerRadius, QWidget *container);
    static void remove(QWidget *container);
};
