/*
 * Keeps a tile's image in step with the last address asked for. show() records the address before
 * loading, and the callback compares against it.
 */
#include "screens/create/TilePicture.h"

#include "screens/create/NamedImage.h"
#include "screens/create/TileImageView.h"
#include "shell/ImageLoader.h"

TilePicture::TilePicture(TileImageView *view, QObject *context)
    : m_view(view)
    , m_context(context)
{
}

void TilePicture::show(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        reset();
        return;
    }
    // An address whose picture has not arrived, or failed, does not match here and is requested
    // again.
    if (url == m_address && !m_loaded.isNull()) {
        m_view->setImage(m_loaded);
        return;
    }
    m_address = url;
    m_loaded = QImage();
    m_view->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
    ImageLoader::loadImage(url, m_context, [this, url](std::optional<QImage> picture) {
        // A late answer for an earlier address is dropped; after a failure the placeholder stays.
        if (url != m_address || !picture || picture->isNull())
            return;
        m_loaded = *picture;
        m_view->setImage(m_loaded);
    });
}

void TilePicture::reset()
{
    forget();
    m_view->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
}

void TilePicture::forget()
{
    m_address.clear();
    m_loaded = QImage();
}
