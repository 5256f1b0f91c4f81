#pragma once

#include "platform/ui/UserInterfaceStyle.h"
#include "shell/theme/AppColor.h"

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QWidget;

// Colour as a property of a widget rather than a value painted into it once. A widget names the
// colours it wants (a palette role taking a named colour, a style sheet written with named
// colours, an icon drawn in a named colour); the binding is kept beside the widget and applied
// again whenever something could have undone it:
// - the interface style in force for the widget changes (its screen's theme, or the widget moves
//   to another screen);
// - a restyle elsewhere resets the widget's palette (a parent's style sheet repolishes its
//   children and hands them back the palette they had before).
// One application-wide watcher does this for every bound widget; screens only declare.
class ThemeRoles
{
public:
    // A named colour, optionally made translucent (opacity 0..1); or, for the few texts that
    // keep one colour in both themes (white on a coloured fill), a fixed colour.
    struct Colour
    {
        AppColor::Name name;
        double opacity = 1.0;
        std::optional<QColor> fixed = std::nullopt;
        std::optional<AppColor::Name> darkName = std::nullopt; // another name in the dark theme

        static Colour always(const QColor &colour) { return {AppColor::appTextWhiteColor, 1.0, colour}; }
        static Colour byStyle(AppColor::Name light, AppColor::Name dark) { return {light, 1.0, {}, dark}; }
        QColor resolved(UserInterfaceStyle style) const;
    };

    // The palette role takes the named colour in every colour group.
    static void setColor(QWidget *widget, QPalette::ColorRole role, Colour colour);
    // Text colour of labels, buttons (WindowText and ButtonText) and text fields (Text).
    static void setTextColor(QWidget *widget, Colour colour);
    // The background fills with the named colour (Window role, filled automatically).
    static void setBackgroundColor(QWidget *widget, Colour colour);

    // A style sheet in which "@name" stands for the named colour, "@name/40" for it at 40 %
    // opacity and "@name*150" for it darkened (QColor::darker(150)); filled in with the colours of
    // the widget's interface style, again on every change.
    static void setStyleSheet(QWidget *widget, const QString &sheet);
    // The same, with a sheet of its own for each style, for looks that differ in more than colour.
    static void setStyleSheet(QWidget *widget, const QString &light, const QString &dark);
    static QString resolveStyleSheet(const QString &sheet, UserInterfaceStyle style);
    // A colour as a style sheet writes it: #rrggbb, or rgba() when translucent.
    static QString css(const QColor &colour);
    // The application's thin, rounded scroll bars, for the scroll areas inside a widget's sheet.
    static QString scrollBarSheet();

    // An icon (or a label's picture) drawn in a named colour, redrawn when the colour changes.
    using IconMaker = std::function<QIcon(const QColor &)>;
    using PixmapMaker = std::function<QPixmap(const QColor &)>;
    static void setIcon(QAbstractButton *button, Colour colour, IconMaker make);
    static void setPixmap(QLabel *label, Colour colour, PixmapMaker make);
    // A label's rich text that carries colours of its own, written again for each style.
    using TextMaker = std::function<QString(UserInterfaceStyle)>;
    static void setText(QLabel *label, TextMaker make);

    // Forgets every binding of the widget (it keeps the colours it has now).
    static void clear(QWidget *widget);

    // Applies the bindings of the widget and of everything inside it with the interface style
    // each is in now.
    static void apply(QWidget *root);
};
