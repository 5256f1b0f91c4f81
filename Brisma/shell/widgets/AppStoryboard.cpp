/*
 * Keeps a process-wide table of screen factories, by storyboard and then by type name, and makes
 * screens from it. Registrations fill the table, through the macro while static variables are
 * initialised; instantiate looks the name up and runs the factory, and a missing one goes to
 * packagingFault.
 */
#include "shell/widgets/AppStoryboard.h"

#include <QHash>
#include <QtGlobal>

namespace {

using Registry = QHash<AppStoryboard::Name, QHash<QString, AppStoryboard::Factory>>;

// A static inside the function is built on first use, so registrations from other source files
// find it ready whatever order static initialisers run in.
Registry &registry()
{
    static Registry screens;
    return screens;
}

AppStoryboard::FaultHandler &faultHandler()
{
    static AppStoryboard::FaultHandler handler;
    return handler;
}

} // namespace

QString AppStoryboard::rawValue(Name name)
{
    switch (name) {
    case main:
        return QStringLiteral("Main");
    case other:
        return QStringLiteral("Other");
    case exportMode:
        return QStringLiteral("ExportMode");
    case profile:
        return QStringLiteral("Profile");
    }
    return {};
}

ViewController *AppStoryboard::instantiate(const QString &identifier) const
{
    const auto &screens = registry().value(m_name);
    const auto factory = screens.constFind(identifier);
    // An empty factory counts as missing. The null below is reached only when a fault handler is
    // set and returns, since qFatal does not return.
    if (factory == screens.cend() || !*factory) {
        packagingFault(
            QStringLiteral("The screen %1 is not in the storyboard \"%2\": the application package is "
                           "incomplete. Register it there with BRISMA_STORYBOARD_SCREEN(%3, %1).")
                .arg(identifier, rawValue(), QString::fromLatin1([this] {
                    switch (m_name) {
                    case main:
                        return "main";
                    case other:
                        return "other";
                    case exportMode:
                        return "exportMode";
                    case profile:
                        return "profile";
                    }
                    return "";
                }())));
        return nullptr;
    }
    return (*factory)();
}

bool AppStoryboard::contains(const QString &identifier) const
{
    return registry().value(m_name).contains(identifier);
}

void AppStoryboard::registerScreen(Name storyboard, const QString &identifier, Factory factory)
{
    // Registering a name again in the same storyboard replaces its factory.
    registry()[storyboard].insert(identifier, std::move(factory));
}

void AppStoryboard::setPackagingFaultHandler(FaultHandler handler)
{
    faultHandler() = std::move(handler);
}

void AppStoryboard::packagingFault(const QString &message)
{
    if (faultHandler()) {
        faultHandler()(message);
        return;
    }
    qFatal("%s", qPrintable(message));
}
