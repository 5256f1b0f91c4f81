#pragma once

#include <QObject>
#include <functional>

// The light or dark appearance the desktop prefers, for a user who has chosen none in the
// application yet.
class DesktopColorScheme
{
public:
    enum class Preference { none, dark, light };
    using Answer = std::function<void(Preference)>;

    virtual ~DesktopColorScheme() = default;

    // Asks the desktop without waiting for it: `answer` runs once, on the main thread, unless
    // `context` is gone by then.
    virtual void read(QObject *context, Answer answer) = 0;
};
