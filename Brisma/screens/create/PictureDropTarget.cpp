/*
 * Lets a widget take picture files dropped on it by filtering its drag and drop events.
 * pictureFileIn decides both whether a drag is accepted and which path the callback receives, so
 * the two agree. The filter is a child of the target and is destroyed with it.
 */
#include "screens/create/PictureDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QWidget>

PictureDropTarget::PictureDropTarget(QWidget *target, Dropped dropped)
    : QObject(target)
    , m_dropped(std::move(dropped))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

// Goes by the file suffix, not the contents, and the first match wins: dropping notes.txt with
// A.PNG gives the path of A.PNG.
std::optional<QString> PictureDropTarget::pictureFileIn(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (file.isFile() && formats.contains(file.suffix().toLower().toLatin1()))
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

bool PictureDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (pictureFileIn(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true even after a refusal keeps the event from the target's own handlers.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QString> path = pictureFileIn(drop->mimeData());
        if (!path) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (m_dropped)
            m_dropped(*path);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
