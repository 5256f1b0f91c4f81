#pragma once

#include "platform/AlertAction.h"

#include <QList>
#include <QString>

// An alert as the screens describe it: a title, a message and its buttons in order.
struct AlertRequest
{
    QString title;
    QString message;
    QList<AlertAction> actions;
};
