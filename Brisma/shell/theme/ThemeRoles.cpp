/*
 * Keeps the declared colours, style sheets, icons and label texts of bound widgets in one shared
 * table. The public setters store a declaration and apply it at once; later the Keeper, an event
 * filter on the application, applies it again when style, parent or palette changes. An entry
 * lasts until its widget is destroyed or cleared. Applying raises further events for the same
 * widget, so a set of widgets in progress breaks the loop. The first call has to come after the
 * application object exists, since the filter is installed only then.
 */
#include "shell/theme/ThemeRoles.h"

#include "platform/ui/InterfaceStyleProperty.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace {

struct IconBinding
{
    ThemeRoles::Colour colour;
    ThemeRoles::IconMaker makeIcon;
    ThemeRoles::PixmapMaker makePixmap;
    QRgb drawnWith = 0;
    // Tells "not drawn yet" from "drawn in a colour whose value is 0": fully transparent black is
    // 0 as a QRgb, the same as the initial drawnWith.
    bool drawn = false;
};

struct TextBinding
{
    ThemeRoles::TextMaker make;
    // Empty until the first writing, so it equals neither style and the first application writes
    // the text.
    std::optional<UserInterfaceStyle> writtenFor;
};

struct Binding
{
    QList<QPair<QPalette::ColorRole, ThemeRoles::Colour>> roles;
    std::optional<QString> sheet;
    std::optional<QString> darkSheet; // when the dark style has a sheet of its own
    std::optional<IconBinding> icon;
    std::optional<TextBinding> text;
};

// The one watcher: it keeps the bindings and applies them on the events that can undo them.
class Keeper : public QObject
{
public:
    static Keeper &shared()
    {
        static Keeper *keeper = [] {
            auto *made = new Keeper;
            // Lives as long as the application; every widget's events pass through it.
            if (QCoreApplication *application = QCoreApplication::instance()) {
                made->setParent(application);
                application->installEventFilter(made);
            }
            return made;
        }();
        return *keeper;
    }

    // Finds or creates the entry. The destroyed connection is made only with a new entry, and it
    // removes the entry before a new widget at the same address could inherit it. The reference
    // holds only until the table changes, so callers fill it in first and call applyTo after.
    Binding &bindingFor(QWidget *widget)
    {
        auto found = m_bindings.find(widget);
        if (found == m_bindings.end()) {
            found = m_bindings.insert(widget, Binding {});
            QObject::connect(
                widget, &QObject::destroyed, this, [this, widget] { m_bindings.remove(widget); });
        }
        return *found;
    }

    void forget(QWidget *widget)
    {
        // Without the disconnect, binding the widget again would add a second connection.
        if (m_bindings.remove(widget))
            QObject::disconnect(widget, &QObject::destroyed, this, nullptr);
    }

    // The sheet goes first because setting one can reset the palette; the role colours are then
    // laid over the result.
    void applyTo(QWidget *widget)
    {
        if (!m_bindings.contains(widget) || m_applying.contains(widget))
            return;
        // setStyleSheet and setPalette send change events to this widget while they run. The mark
        // makes eventFilter and nested calls skip it, so the steps below are not entered twice.
        m_applying.insert(widget);
        const UserInterfaceStyle style = AppColor::styleOf(widget);
        // Each step can run code that binds other widgets (a restyle reaching their change
        // handlers), so the binding is looked up again after each.
        if (const Binding &binding = m_bindings[widget]; binding.sheet) {
            const QString &source = style == UserInterfaceStyle::Dark && binding.darkSheet
                ? *binding.darkSheet
                : *binding.sheet;
            const QString sheet = ThemeRoles::resolveStyleSheet(source, style);
            // Setting a sheet restyles the widget and its children even when the text is the same,
            // so an equal one is skipped.
            if (widget->styleSheet() != sheet)
                widget->setStyleSheet(sheet);
        }
        if (m_bindings.contains(widget))
            applyRoles(widget, m_bindings[widget], style);
        if (m_bindings.contains(widget) && m_bindings[widget].icon)
            applyIcon(widget, *m_bindings[widget].icon, style);
        if (m_bindings.contains(widget) && m_bindings[widget].text) {
            TextBinding &text = *m_bindings[widget].text;
            auto *label = qobject_cast<QLabel *>(widget);
            if (label && text.writtenFor != style) {
                text.writtenFor = style;
                label->setText(text.make(style));
            }
        }
        m_applying.remove(widget);
    }

    void applyTree(QWidget *root)
    {
        if (!root || m_bindings.isEmpty())
            return;
        applyTo(root);
        // Walking the bound widgets is cheaper than walking the tree: most widgets bind nothing.
        const QList<QWidget *> bound = m_bindings.keys();
        // The loop runs over a copy of the keys because applyTo can lead to entries being added or
        // removed.
        for (QWidget *widget : bound) {
            // A widget destroyed meanwhile has left the bindings: it is not touched.
            if (widget != root && m_bindings.contains(widget) && root->isAncestorOf(widget))
                applyTo(widget);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::PaletteChange || type == QEvent::StyleChange) {
            // A restyle may have handed the widget an older palette: put the bound roles back.
            if (watched->isWidgetType() && !m_bindings.isEmpty()) {
                // Only palette roles are restored here. Changes raised during applyTo are skipped,
                // since it sets the roles after the sheet anyway.
                auto *widget = static_cast<QWidget *>(watched);
                const auto found = m_bindings.find(widget);
                if (found != m_bindings.end() && !m_applying.contains(widget)) {
                    m_applying.insert(widget);
                    applyRoles(widget, *found, AppColor::styleOf(widget));
                    m_applying.remove(widget);
                }
            }
        } else if (type == QEvent::ParentChange
            || (type == QEvent::DynamicPropertyChange
                && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName()
                    == interfaceStyleProperty)) {
            // Another screen (or another theme) may be in force now for everything inside.
            if (watched->isWidgetType()) {
                auto *widget = static_cast<QWidget *>(watched);
                // A widget without child widgets needs only its own entry, which spares the pass
                // over all bound widgets.
                if (widget->findChild<QWidget *>())
                    applyTree(widget);
                else
                    applyTo(widget);
            }
        }
        return false;
    }

private:
    static void applyRoles(QWidget *widget, const Binding &binding, UserInterfaceStyle style)
    {
        if (binding.roles.isEmpty())
            return;
        QPalette palette = widget->palette();
        bool changed = false;
        for (const auto &[role, colour] : binding.roles) {
            const QColor wanted = colour.resolved(style);
            // Disabled takes the bound colour too, so a bound role does not turn grey when the
            // widget is disabled.
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                if (palette.color(group, role) != wanted) {
                    palette.setColor(group, role, wanted);
                    changed = true;
                }
            }
        }
        if (changed)
            widget->setPalette(palette);
    }

    static void applyIcon(QWidget *widget, IconBinding &binding, UserInterfaceStyle style)
    {
        const QColor colour = binding.colour.resolved(style);
        // Compares the resolved colour, not the style: an icon whose colour is the same in both
        // styles is not drawn again.
        if (binding.drawn && binding.drawnWith == colour.rgba())
            return;
        binding.drawn = true;
        binding.drawnWith = colour.rgba();
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && binding.makeIcon)
            button->setIcon(binding.makeIcon(colour));
        else if (auto *label = qobject_cast<QLabel *>(widget); label && binding.makePixmap)
            label->setPixmap(binding.makePixmap(colour));
    }

    QHash<QWidget *, Binding> m_bindings;
    QSet<QWidget *> m_applying;
};

} // namespace

// A fixed colour wins over both names. Opacity multiplies the alpha the colour already has: 0.5 on
// an alpha of 0.5 gives 0.25. Values of 1 or more change nothing, negative ones give full
// transparency.
QColor ThemeRoles::Colour::resolved(UserInterfaceStyle style) const
{
    const AppColor::Name named = style == UserInterfaceStyle::Dark && darkName ? *darkName : name;
    QColor colour = fixed ? *fixed : AppColor::color(named, style);
    if (opacity < 1.0)
        colour.setAlphaF(float(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

void ThemeRoles::setColor(QWidget *widget, QPalette::ColorRole role, Colour colour)
{
    if (!widget)
        return;
    Keeper &keeper = Keeper::shared();
    Binding &binding = keeper.bindingFor(widget);
    auto same = std::find_if(binding.roles.begin(), binding.roles.end(),
        [role](const auto &entry) { return entry.first == role; });
    if (same != binding.roles.end())
        same->second = colour;
    else
        binding.roles.append({role, colour});
    keeper.applyTo(widget);
}

void ThemeRoles::setTextColor(QWidget *widget, Colour colour)
{
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        setColor(widget, role, colour);
}

void ThemeRoles::setBackgroundColor(QWidget *widget, Colour colour)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    setColor(widget, QPalette::Window, colour);
}

void ThemeRoles::setStyleSheet(QWidget *widget, const QString &sheet)
{
    if (!widget)
        return;
    Keeper &keeper = Keeper::shared();
    Binding &binding = keeper.bindingFor(widget);
    binding.sheet = sheet;
    // A dark sheet from an earlier two-sheet call would otherwise still win in the dark style.
    binding.darkSheet.reset();
    keeper.applyTo(widget);
}

void ThemeRoles::setStyleSheet(QWidget *widget, const QString &light, const QString &dark)
{
    if (!widget)
        return;
    Keeper &keeper = Keeper::shared();
    Binding &binding = keeper.bindingFor(widget);
    binding.sheet = light;
    binding.darkSheet = dark;
    keeper.applyTo(widget);
}

QString ThemeRoles::resolveStyleSheet(const QString &sheet, UserInterfaceStyle style)
{
    // Group 1 is the name, group 2 the darkening factor of exactly three digits, group 3 the
    // opacity in percent. A two-digit factor such as "*50" does not match, and those characters
    // stay in the sheet as text.
    static const QRegularExpression placeholder(
        QStringLiteral("@([A-Za-z]+)(?:\\*(\\d{3}))?(?:/(\\d{1,3}))?"));
    QString result;
    result.reserve(sheet.size());
    qsizetype from = 0;
    auto match = placeholder.globalMatch(sheet);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        // Copies the plain text before the match. In "color: @x/40;" the match spans 7 to 12:
        // "color: " is copied here, the replacement follows, and the line after the loop adds the
        // ";".
        result += QStringView(sheet).mid(from, found.capturedStart() - from);
        QColor colour = AppColor::named(found.captured(1), style).value_or(QColor());
        if (!colour.isValid()) {
            // An unknown name stays in the sheet as written, with its factor and opacity.
            result += found.captured(0);
        } else {
            if (found.hasCaptured(2))
                colour = colour.darker(found.captured(2).toInt());
            // Replaces the alpha rather than multiplying it as Colour::resolved does: "/40" gives
            // 0.4, which css writes as 102, and "/250" is cut to 100 %.
            if (found.hasCaptured(3))
                colour.setAlphaF(float(std::clamp(found.captured(3).toInt(), 0, 100) / 100.0));
            result += ThemeRoles::css(colour);
        }
        from = found.capturedEnd();
    }
    result += QStringView(sheet).mid(from);
    return result;
}

// The text still holds "@" names, so it has to pass through setStyleSheet or resolveStyleSheet. A
// 6px bar less its 2px margin leaves a 4px handle, which a 2px radius rounds fully.
QString ThemeRoles::scrollBarSheet()
{
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: @appTextLightGray/45; border-radius: 2px; min-height: "
        "24px; }"
        "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0 4px 2px 4px; }"
        "QScrollBar::handle:horizontal { background: @appTextLightGray/45; border-radius: 2px; min-width: "
        "24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

void ThemeRoles::setIcon(QAbstractButton *button, Colour colour, IconMaker make)
{
    if (!button)
        return;
    Keeper &keeper = Keeper::shared();
    // A new IconBinding starts as not drawn, so the new maker runs at once even when the colour is
    // unchanged. setPixmap uses the same slot: a later call of either replaces the earlier.
    keeper.bindingFor(button).icon = IconBinding {colour, std::move(make), {}};
    keeper.applyTo(button);
}

void ThemeRoles::setPixmap(QLabel *label, Colour colour, PixmapMaker make)
{
    if (!label)
        return;
    Keeper &keeper = Keeper::shared();
    keeper.bindingFor(label).icon = IconBinding {colour, {}, std::move(make)};
    keeper.applyTo(label);
}

void ThemeRoles::setText(QLabel *label, TextMaker make)
{
    if (!label)
        return;
    Keeper &keeper = Keeper::shared();
    keeper.bindingFor(label).text = TextBinding {std::move(make), {}};
    keeper.applyTo(label);
}

void ThemeRoles::clear(QWidget *widget)
{
    Keeper::shared().forget(widget);
}

void ThemeRoles::apply(QWidget *root)
{
    Keeper::shared().applyTree(root);
}

QString ThemeRoles::css(const QColor &colour)
{
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    // The alpha is written on the 0 to 255 scale: white at 40 % becomes rgba(255, 255, 255, 102).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}
