#pragma once

#include <QString>
#include <optional>

// What the user allowed the application to do with the photo library.
enum class PhotoAuthorizationStatus {
    NotDetermined, // never asked
    Restricted, // not the user's choice to make (set by whoever administers the machine)
    Denied,
    Authorized,
    Limited, // partial access
};

// The stored form of a status ("notDetermined", ...), and back.
QString photoAuthorizationStatusName(PhotoAuthorizationStatus status);
std::optional<PhotoAuthorizationStatus> photoAuthorizationStatusFromName(const QString &name);
