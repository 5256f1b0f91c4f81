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

inline QString somethingWentWrong()
{
    return QStringLiteral("Something went wrong, please try again.");
}

} // namespace ServiceMessages
