#pragma once

#include "platform/ui/DocumentPages.h"

#include <QWidget>

class QPdfDocument;
class QPdfView;

// A PDF document's pages with Qt PDF, one under the other, fitted to the width.
class PdfDocumentPages : public QWidget, public DocumentPages
{
public:
    explicit PdfDocumentPages(QWidget *parent);

    QWidget *widget() override { return this; }
    bool load(const QString &path) override;
    void close() override;
    int pageCount() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPdfDocument *m_document;
    QPdfView *m_view;
};
