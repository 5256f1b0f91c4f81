#pragma once

#include <QString>
#include <optional>

// A row of the settings list.
enum class SettingType {
    emialSupport,
    privacy,
    terms,
    darkLightTheme,
    howToCreateThePerfectPrompt,
    photoAccess
};

// What a settings row shows and opens.
class SettingTypeInfo
{
public:
    static QString title(SettingType type);
    // The name of the PDF document the row opens, among the application's resources; nothing for
    // the rows that open no document.
    static std::optional<QString> documentResource(SettingType type);
    // The resource path of that document (":/documents/<name>.pdf"), or nothing when the type has
    // no document or the application was packaged without it.
    static std::optional<QString> documentPath(SettingType type);
};
