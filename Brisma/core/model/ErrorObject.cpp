/*
 * Renders an error record as text, in which an absent text shows as nil and an empty one as "".
 */
#include "core/model/ErrorObject.h"

namespace {

QString quotedOrNil(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("nil");
    return QLatin1Char('"') + *text + QLatin1Char('"');
}

} // namespace

QString ErrorObject::debugDescription() const
{
    return QStringLiteral("ErrorObject(message: %1, key: %2, statusCode: %3)")
        .arg(quotedOrNil(message), quotedOrNil(key))
        .arg(statusCode);
}
