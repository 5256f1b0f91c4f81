#pragma once

#include <QString>

// Where a host name or address points: this device, the local network, or beyond.
class NetworkHost
{
public:
    // "localhost" (and names under it), 127.0.0.0/8, ::1 and their IPv4-mapped forms.
    static bool isLoopback(const QString &host);
    // Private and link-local addresses (10/8, 172.16/12, 192.168/16, 169.254/16, fc00::/7,
    // fe80::/10), names ending in ".local" and single-label names.
    static bool isLocalNetwork(const QString &host);
};
