#pragma once

#include <QString>
#include <optional>

// What every failure callback of the service client receives.
struct ErrorObject
{
    std::optional<QString> message; // human-readable reason
    std::optional<QString> key; // never filled by this system
    int statusCode = 0; // the rejected HTTP status (outside 200–299), else 0

    // A rendering of the whole record for logs and for callers that pass it on as text;
    // it always contains the message.
    QString debugDescription() const;

    bool operator==(const ErrorObject &) const = default;
};
