#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The one rule for every address this application sends a request to, service calls and pictures
// alike: HTTPS anywhere, plain HTTP only to this device and the local network, nothing else (no
// local files, inline data or scripts named by a server).
class AddressRule
{
public:
    // Why this address may not be requested, as a sentence for the user; nothing when it may.
    static std::optional<QString> refusalOf(const QUrl &url);
};
