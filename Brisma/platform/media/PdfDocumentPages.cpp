/*
 * Shows a PDF as a scrolling column of pages fitted to the widget's width. The view is attached to
 * one document object for good, so loading and closing only change that object's content.
 */
#include "platform/media/PdfDocumentPages.h"

#include <QPdfDocument>
#include <QPdfView>

PdfDocumentPages::PdfDocumentPages(QWidget *parent)
    : QWidget(parent)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(8);
    m_view->setDocumentMargins(QMargins(0, 0, 0, 0));
    m_view->setFrameShape(QFrame::NoFrame);
    // The pages lie on this view's Window colour, which the screen showing it chooses.
    m_view->setBackgroundRole(QPalette::Window);
    m_view->viewport()->setBackgroundRole(QPalette::Window);
}

bool PdfDocumentPages::load(const QString &path)
{
    close();
    // A file that opens but has no pages counts as a failure too, and closing leaves nothing half
    // loaded.
    if (m_document->load(path) != QPdfDocument::Error::None || m_document->pageCount() == 0) {
        m_document->close();
        return false;
    }
    return true;
}

void PdfDocumentPages::close()
{
    m_document->close();
}

int PdfDocumentPages::pageCount() const
{
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

void PdfDocumentPages::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the view, so it is resized here to fill the widget.
    m_view->setGeometry(rect());
}
