#pragma once

#include <QImage>
#include <QString>

// Implemented by the screens that open the ideas sheet (the create screen and the projects
// screen). The sheet hands over the prompt the user chose to reuse; the picture is always empty.
class SuggestedStyleDelegate
{
public:
    virtual ~SuggestedStyleDelegate() = default;

    virtual void didUsePrompt(const QString &prompt, const QImage &image) = 0;
};
