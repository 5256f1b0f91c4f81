#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <optional>

// Where the window was when it closed: its normal (not maximised) geometry, whether it was
// maximised, and the screen it was on. Kept between runs so that the next one opens there, but
// only onto a screen that still exists, and never larger than that screen now offers.
struct WindowPlacement
{
    // One screen as the placement sees it: its name and the area windows may take on it.
    struct Screen
    {
        QString name;
        QRect available;
    };

    QRect normalGeometry;
    bool maximized = false;
    QString screenName;

    bool isValid() const { return normalGeometry.isValid(); }
    QVariantMap toMap() const;
    // An invalid placement for a map that does not hold one.
    static WindowPlacement fromMap(const QVariantMap &map);

    // The first window on a screen with `available` room: the phone's size when it fits, else
    // the phone's proportions at the height that fits (never narrower than `minimum` allows),
    // centred.
    static QRect firstGeometry(const QRect &available, const QSize &phone, const QSize &minimum);
    // The saved geometry on the screen it was on, shrunk and moved to lie inside that screen's
    // available area; nothing when that screen is gone and no other screen shows any of it.
    std::optional<QRect> restoredGeometry(const QList<Screen> &screens, const QSize &minimum) const;
};
