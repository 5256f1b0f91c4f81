#pragma once

#include <QString>

class QWidget;

// The pages of one PDF document, one under the other and fitted to the width, in a widget made
// by the media plug-in for a document view.
class DocumentPages
{
public:
    virtual ~DocumentPages() = default;

    virtual QWidget *widget() = 0;
    // False when the file is not a readable PDF with at least one page; nothing is shown then.
    virtual bool load(const QString &path) = 0;
    virtual void close() = 0;
    virtual int pageCount() const = 0;
};
