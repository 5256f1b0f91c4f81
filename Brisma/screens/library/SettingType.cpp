/*
 * Maps each settings row to its title and, for three of them, to a bundled PDF. documentPath
 * builds on documentResource and adds the check that the file is really there.
 */
#include "screens/library/SettingType.h"

#include <QFileInfo>

QString SettingTypeInfo::title(SettingType type)
{
    switch (type) {
    case SettingType::emialSupport:
        return QStringLiteral("Email Support");
    case SettingType::privacy:
        return QStringLiteral("Privacy Policy");
    case SettingType::terms:
        return QStringLiteral("Terms of Service");
    case SettingType::darkLightTheme:
        return QStringLiteral("Dark Theme");
    case SettingType::howToCreateThePerfectPrompt:
        return QStringLiteral("How to Create the Perfect Prompt");
    case SettingType::photoAccess:
        return QStringLiteral("Photo Library Access");
    }
    return {};
}

std::optional<QString> SettingTypeInfo::documentResource(SettingType type)
{
    switch (type) {
    case SettingType::privacy:
        return QStringLiteral("PRIVACYNOTICE_AIAPP");
    case SettingType::terms:
        return QStringLiteral("END_USER_LICENSE_AGREEMENT");
    case SettingType::howToCreateThePerfectPrompt:
        return QStringLiteral("HowToCreateThePerfectPrompt");
    // Listed one by one instead of under a default, so a compiler can point out a new type that
    // nobody has decided on.
    case SettingType::emialSupport:
    case SettingType::darkLightTheme:
    case SettingType::photoAccess:
        break;
    }
    return std::nullopt;
}

std::optional<QString> SettingTypeInfo::documentPath(SettingType type)
{
    const std::optional<QString> name = documentResource(type);
    if (!name)
        return std::nullopt;
    // For privacy this gives ":/documents/PRIVACYNOTICE_AIAPP.pdf". QFileInfo understands the ":/"
    // prefix and looks in the compiled-in resources.
    const QString path = QStringLiteral(":/documents/%1.pdf").arg(*name);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}
