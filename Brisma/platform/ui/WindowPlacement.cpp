/*
 * Works out where a window should open, purely from rectangles and names handed in by the caller.
 * A placement travels to and from storage as a map; restoredGeometry then fits it onto one of the
 * current screens, and returns nothing when none suits. firstGeometry needs no saved placement at
 * all.
 */
#include "platform/ui/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

QRect clampedInto(QRect rect, const QRect &area, const QSize &minimum)
{
    // The minimum is capped by the area first, because std::clamp needs a lower bound no greater
    // than the upper one; in a tiny area the area wins.
    const int width = std::clamp(rect.width(), std::min(minimum.width(), area.width()), area.width());
    const int height = std::clamp(rect.height(), std::min(minimum.height(), area.height()), area.height());
    rect.setSize(QSize(width, height));
    // QRect::right() is left + width - 1, hence the + 1: in an area spanning 0 to 1919, a window
    // 400 wide starts at 1520 at most.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - width + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - height + 1));
    return rect;
}

} // namespace

QVariantMap WindowPlacement::toMap() const
{
    return {
        {QStringLiteral("x"), normalGeometry.x()},
        {QStringLiteral("y"), normalGeometry.y()},
        {QStringLiteral("width"), normalGeometry.width()},
        {QStringLiteral("height"), normalGeometry.height()},
        {QStringLiteral("maximized"), maximized},
        {QStringLiteral("screen"), screenName},
    };
}

WindowPlacement WindowPlacement::fromMap(const QVariantMap &map)
{
    WindowPlacement placement;
    bool ok[4] = {};
    const QRect rect(map.value(QStringLiteral("x")).toInt(&ok[0]), map.value(QStringLiteral("y")).toInt(&ok[1]),
        map.value(QStringLiteral("width")).toInt(&ok[2]), map.value(QStringLiteral("height")).toInt(&ok[3]));
    // One missing or non-numeric value among the four rejects the whole map. The other two keys
    // may be absent and then read as false and empty.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || rect.width() <= 0 || rect.height() <= 0)
        return placement;
    placement.normalGeometry = rect;
    placement.maximized = map.value(QStringLiteral("maximized")).toBool();
    placement.screenName = map.value(QStringLiteral("screen")).toString();
    return placement;
}

QRect WindowPlacement::firstGeometry(const QRect &available, const QSize &phone, const QSize &minimum)
{
    // Room for the title bar and a little air above and below the window.
    constexpr int frameAllowance = 48;
    const int roomHeight = std::max(1, available.height() - frameAllowance);
    int height = std::min(phone.height(), roomHeight);
    // For a 390 x 844 phone, a 360 x 600 minimum and 700 available, the height becomes 652 and the
    // width 301, which the next step raises to 360.
    int width = int(std::lround(double(phone.width()) * height / phone.height()));
    width = std::max(width, minimum.width());
    height = std::max(height, std::min(minimum.height(), roomHeight));
    width = std::min(width, available.width());
    QRect rect(0, 0, width, height);
    rect.moveCenter(available.center());
    rect.moveTop(std::max(available.top() + frameAllowance / 2, rect.top()));
    return rect;
}

std::optional<QRect> WindowPlacement::restoredGeometry(const QList<Screen> &screens, const QSize &minimum) const
{
    if (!isValid() || screens.isEmpty())
        return std::nullopt;
    const Screen *target = nullptr;
    for (const Screen &screen : screens) {
        if (!screenName.isEmpty() && screen.name == screenName)
            target = &screen;
    }
    if (!target) {
        // Screens get new names when they are plugged in elsewhere: the one that shows the most
        // of the window is its screen, as long as one shows any of it.
        int bestArea = 0;
        for (const Screen &screen : screens) {
            const QRect shown = screen.available.intersected(normalGeometry);
            const int area = shown.isValid() ? shown.width() * shown.height() : 0;
            // Strictly greater, so a tie keeps the earlier screen and a screen showing nothing is
            // not chosen.
            if (area > bestArea) {
                bestArea = area;
                target = &screen;
            }
        }
    }
    if (!target || !target->available.isValid())
        return std::nullopt;
    return clampedInto(normalGeometry, target->available, minimum);
}
