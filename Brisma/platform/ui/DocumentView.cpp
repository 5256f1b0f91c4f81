/*
 * Shows a PDF through the page widget the media plug-in makes, or a centred message with the
 * loader's error when there is no plug-in. The constructor settles which of the two is used, and
 * the other methods go by whether m_pages is null.
 */
#include "platform/ui/DocumentView.h"

#include "platform/ui/MediaPlugin.h"
#include "platform/ui/MediaPluginLoader.h"

#include <QFileInfo>
#include <QLabel>

DocumentView::DocumentView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentView"));
    if (MediaPlugin *media = MediaPluginLoader::plugin()) {
        m_pages = media->createDocumentPages(this);
        return;
    }
    m_unavailable = new QLabel(
        QStringLiteral("This document cannot be shown. %1").arg(MediaPluginLoader::errorString()), this);
    m_unavailable->setObjectName(QStringLiteral("documentUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setMargin(24);
}

QWidget *DocumentView::content() const
{
    return m_pages ? m_pages->widget() : m_unavailable;
}

bool DocumentView::loadFile(const QString &path)
{
    // The old document goes first, so a failed load leaves no pages behind and an empty
    // filePath().
    clear();
    if (!m_pages || path.isEmpty() || !QFileInfo(path).isFile() || !m_pages->load(path))
        return false;
    m_path = path;
    return true;
}

void DocumentView::clear()
{
    if (m_pages)
        m_pages->close();
    m_path.clear();
}

int DocumentView::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void DocumentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    content()->setGeometry(rect());
}
