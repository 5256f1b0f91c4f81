/*
 * Resolves a named colour to a QColor for a light or dark interface style. An enumerated colour is
 * first turned into its text name, so both kinds of look-up end in the same search of one shared
 * table, filled from a JSON resource. Callers that hand over a widget instead of a style have the
 * style worked out from its chain of parents.
 */
#include "shell/theme/AppColor.h"

#include "platform/ui/InterfaceStyleProperty.h"
#include "platform/ui/ViewController.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace {

// Must stay in the order of AppColor::Name, since name() indexes it by the enumerator's value. Two
// swapped entries would still compile and give each other's colours.
constexpr std::array<const char *, AppColor::count> names {
    "appBackground",
    "appDarkGray",
    "appGray",
    "appGreen",
    "appBlueColor",
    "appGrayBackground",
    "appRed",
    "appYellow",
    "appTextTitleColor",
    "appTextUltraLightGray",
    "appTextPlaceholder",
    "appTextGray",
    "appTextLightGray",
    "appTextMagenta",
    "appTextYellow",
    "bottomViewBgColor",
    "textLightGray",
    "appTextWhiteColor",
    "txtViewBgColor",
    "txtViewTitleColor",
    "startImageBGColor",
    "startImageBorderColor",
};

struct ColourPair
{
    QColor light;
    QColor dark;
};

// The catalogue is read once, on the first look-up, and kept for the run.
const QHash<QString, ColourPair> &catalogue()
{
    static const QHash<QString, ColourPair> colours = [] {
        QHash<QString, ColourPair> result;
        QFile file(QStringLiteral(":/colors/AppColors.json"));
        // An unreadable resource leaves the table empty for the whole run, and every look-up then
        // finds nothing.
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            const QColor light = QColor::fromString(entry.value(QLatin1String("light")).toString());
            const QColor dark = QColor::fromString(entry.value(QLatin1String("dark")).toString());
            // An entry lacking either value, or with one that does not parse, is left out whole,
            // so a colour that is found has both.
            if (light.isValid() && dark.isValid())
                result.insert(it.key(), {light, dark});
        }
        return result;
    }();
    return colours;
}

} // namespace

QString AppColor::name(Name colour)
{
    return QLatin1String(names.at(static_cast<std::size_t>(colour)));
}

QColor AppColor::color(Name colour, UserInterfaceStyle style)
{
    // A name absent from the catalogue comes back as an invalid QColor, not as a substitute
    // colour.
    return named(name(colour), style).value_or(QColor());
}

QColor AppColor::color(Name colour, const QWidget *widget)
{
    return color(colour, styleOf(widget));
}

std::optional<QColor> AppColor::named(const QString &name, UserInterfaceStyle style)
{
    const auto &colours = catalogue();
    const auto found = colours.constFind(name);
    if (found == colours.cend())
        return std::nullopt;
    if (style == UserInterfaceStyle::Unspecified)
        style = ViewController::defaultUserInterfaceStyle();
    // If the default is Unspecified too, the light value is taken, in line with the fallback in
    // styleOf().
    return style == UserInterfaceStyle::Dark ? found->dark : found->light;
}

std::optional<QColor> AppColor::named(const QString &name, const QWidget *widget)
{
    return named(name, styleOf(widget));
}

UserInterfaceStyle AppColor::styleOf(const QWidget *widget)
{
    // The search starts at the widget itself, so a screen passed in answers for itself. A null
    // widget skips both loops and gets the fallback.
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const auto *screen = qobject_cast<const ViewController *>(current))
            return screen->effectiveUserInterfaceStyle();
    }
    // The window's own parts (its menu bar) lie outside every screen and are told the style. Looked
    // for only here: a property look-up on every widget of a screen would be paid by every colour.
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const QVariant told = current->property(interfaceStyleProperty); told.isValid())
            return UserInterfaceStyle(told.toInt());
    }
    const UserInterfaceStyle fallback = ViewController::defaultUserInterfaceStyle();
    return fallback == UserInterfaceStyle::Unspecified ? UserInterfaceStyle::Light : fallback;
}
