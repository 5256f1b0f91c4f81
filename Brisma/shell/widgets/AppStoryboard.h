#pragma once

#include "platform/ui/ViewController.h"

#include <QString>
#include <functional>

// The storyboards screens are created from. Each screen type registers in its storyboard under
// its own type name (BRISMA_STORYBOARD_SCREEN next to the class); instantiate makes a new screen
// of a type from the storyboard it belongs to. Asking a storyboard for a type it does not hold is
// a packaging fault: the application stops with a message that names the type and the storyboard.
class AppStoryboard
{
public:
    enum Name { main, other, exportMode, profile };
    using Factory = std::function<ViewController *()>;
    using FaultHandler = std::function<void(const QString &message)>;

    explicit AppStoryboard(Name name)
        : m_name(name)
    {
    }

    Name name() const { return m_name; }
    // "Main", "Other", "ExportMode", "Profile"
    QString rawValue() const { return rawValue(m_name); }
    static QString rawValue(Name name);

    // A new screen of type T (parentless: whoever presents or pushes it owns it).
    template<typename T> T *instantiate() const
    {
        const QString identifier = QString::fromLatin1(T::staticMetaObject.className());
        ViewController *screen = instantiate(identifier);
        if (!screen)
            return nullptr;
        if (auto *typed = qobject_cast<T *>(screen))
            return typed;
        const QString made = QString::fromLatin1(screen->metaObject()->className());
        delete screen;
        packagingFault(
            QStringLiteral("The storyboard \"%1\" made a %2 for the identifier %3; the application "
                           "package is inconsistent.")
                .arg(rawValue(), made, identifier));
        return nullptr;
    }
    ViewController *instantiate(const QString &identifier) const;
    bool contains(const QString &identifier) const;

    static void registerScreen(Name storyboard, const QString &identifier, Factory factory);
    template<typename T> static bool registerScreen(Name storyboard)
    {
        registerScreen(storyboard, QString::fromLatin1(T::staticMetaObject.className()),
            [] { return static_cast<ViewController *>(new T); });
        return true;
    }

    // Tests replace the stop with a handler that records the message; instantiate then answers
    // null. Passing an empty handler brings the stop back.
    static void setPackagingFaultHandler(FaultHandler handler);

private:
    static void packagingFault(const QString &message);

    Name m_name;
};

// Registers Type in a storyboard; put it in the screen's header after the class so that every
// caller that can name the type also links its registration.
#define BRISMA_STORYBOARD_SCREEN(storyboard, Type)                                                           \
    inline const bool Type##_storyboardRegistration                                                          \
        = AppStoryboard::registerScreen<Type>(AppStoryboard::storyboard);
