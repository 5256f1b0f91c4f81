#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One plain-text message as it is handed to the mail server.
struct MailMessage
{
    QString from;
    QStringList to;
    QString subject;
    QString body;
    QDateTime date = QDateTime::currentDateTime();
};
