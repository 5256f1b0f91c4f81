#include "shell/widgets/TilePicture.h"

#include "platform/ui/WebImageLoader.h"
#include "shell/widgets/NamedImage.h"
#include "shell/widgets/TileImageView.h"

#include <QEvent>

TilePicture::TilePicture(TileImageView *view)
    : m_view(view)
{
    m_view->installEventFilter(this);
}

TilePicture::~TilePicture()
{
    WebImageLoader::shared().forget(this);
}

void TilePicture::show(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        reset();
        return;
    }
    if (url == m_address && !m_loaded.isNull()) {
        m_view->setImage(m_loaded);
        return;
    }
    m_address = url;
    m_loaded = QImage();
    m_requestedWidth = 0;
    m_view->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
    // A cell is given its picture before its place in the grid: a view not sized yet asks once
    // it is, at the width it is given.
    if (m_view->testAttribute(Qt::WA_Resized) && m_view->width() > 0)
        requestPicture();
}

void TilePicture::requestPicture()
{
    const int width = WebImageLoader::thumbnailWidth(int(m_view->width() * m_view->devicePixelRatioF()));
    if (width == m_requestedWidth)
        return;
    m_requestedWidth = width;
    const QUrl url = m_address;
    WebImageLoader::shared().request(
        this, url, width, [this, url](const WebImage &picture, const std::optional<QString> &error) {
            if (url != m_address || error || picture.isNull())
                return;
            m_loaded = picture.image();
            m_view->setImage(m_loaded);
        });
}

bool TilePicture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && !m_address.isEmpty() && m_view->width() > 0) {
        // A wider tile than the picture was made for asks for a sharper one.
        if (m_loaded.isNull() || m_view->width() * m_view->devicePixelRatioF() > m_loaded.width())
            requestPicture();
    }
    return QObject::eventFilter(watched, event);
}

void TilePicture::reset()
{
    forget();
    m_view->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
}

void TilePicture::forget()
{
    WebImageLoader::shared().forget(this);
    m_address.clear();
    m_loaded = QImage();
    m_requestedWidth = 0;
}
