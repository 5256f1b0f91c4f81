/*
 * Turns a permission status into the text stored for it and back by searching one shared table, by
 * value one way and by text the other.
 */
#include "platform/ui/PhotoAuthorizationStatus.h"

#include <array>
#include <utility>

namespace {

// A status without a row here is named by an empty string, which is then read back as nothing.
constexpr std::array<std::pair<PhotoAuthorizationStatus, const char *>, 5> names {{
    {PhotoAuthorizationStatus::NotDetermined, "notDetermined"},
    {PhotoAuthorizationStatus::Restricted, "restricted"},
    {PhotoAuthorizationStatus::Denied, "denied"},
    {PhotoAuthorizationStatus::Authorized, "authorized"},
    {PhotoAuthorizationStatus::Limited, "limited"},
}};

} // namespace

QString photoAuthorizationStatusName(PhotoAuthorizationStatus status)
{
    for (const auto &[value, name] : names) {
        if (value == status)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<PhotoAuthorizationStatus> photoAuthorizationStatusFromName(const QString &name)
{
    for (const auto &[value, text] : names) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}
