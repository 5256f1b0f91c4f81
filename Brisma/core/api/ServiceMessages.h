#pragma once

#include <QString>

// The texts users see when talking to the services fails.
namespace ServiceMessages {

inline QString loadError()
{
    return QStringLiteral("Error to load data, Please try after sometime.");
}

inline QString noInternet()
{
    return QStringLiteral("Internet is not available, Please try again.");
}

// The backend at `address` did not answer: what the user can do about it.
inline QString backendNotReached(const QString &address)
{
    return QStringLiteral("Could not connect to the server at %1. Check your Internet connection, or, if you "
                          "run the backend yourself, start it (brisma-backend) and make sure it listens at this "
                          "address (set with BRISMA_BACKEND_URL or backend/baseUrl in brisma.conf).")
        .arg(address);
}

inline QString somethingWentWrong()
{
    return QStringLiteral("Something went wrong, please try again.");
}

} // namespace ServiceMessages
