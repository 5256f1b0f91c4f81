#pragma once

#include <QByteArray>
#include <QUrl>

// Anything that can be requested: its full address and its method.
class EndPointType
{
public:
    virtual ~EndPointType() = default;
    virtual QUrl url() const = 0;
    virtual QByteArray httpMethod() const = 0;
};
