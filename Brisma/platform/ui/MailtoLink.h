#pragma once

#include "platform/ui/MailComposer.h"

#include <QUrl>

// A message as a `mailto:` link, for the desktop's own mail client when the application has no
// way to send mail itself. Recipients, subject and body are percent-encoded, line breaks as CRLF.
class MailtoLink
{
public:
    static QUrl url(const MailComposeRequest &request);
};
