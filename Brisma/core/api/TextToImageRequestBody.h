#pragma once

#include <QByteArray>
#include <QString>

// The body sent to the asynchronous text-to-image service: a JSON object of two strings in the
// fixed four-line layout the service's examples use, both values escaped as JSON requires.
class TextToImageRequestBody
{
public:
    static QByteArray json(const QString &prompt, const QString &style);
};
