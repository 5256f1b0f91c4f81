#include "screens/library/ProjectGridCell.h"

#include "screens/create/NamedImage.h"
#include "screens/create/SuggestedStyleCollectionCell.h"
#include "screens/create/TileImageView.h"
#include "shell/ImageLoader.h"

ProjectGridCell::ProjectGridCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_tile(new SuggestedStyleCollectionCell(this))
{
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tile->setPictureOnly(true);
    m_tile->bgImageView->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
    setCursor(Qt::PointingHandCursor);
}

void ProjectGridCell::showPicture(const QString &address, double cornerRadius)
{
    m_tile->setCornerRadius(cornerRadius);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    if (url == m_requested) {
        if (!m_loaded.isNull())
            m_tile->bgImageView->setImage(m_loaded);
        return;
    }
    m_requested = url;
    m_loaded = QImage();
    m_tile->setPicture(address, true, cornerRadius);
    ImageLoader::loadImage(url, this, [this, url](std::optional<QImage> picture) {
        // A recycled cell may show another project by now.
        if (url != m_requested || !picture || picture->isNull())
            return;
        m_loaded = *picture;
        m_tile->bgImageView->setImage(m_loaded);
    });
}

void ProjectGridCell::prepareForReuse()
{
    // A recycled tile must not go on showing another project's picture.
    m_requested.clear();
    m_loaded = QImage();
    m_tile->bgImageView->setImage(NamedImage::named(QStringLiteral("imgPlaceholder")));
}

void ProjectGridCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_tile->setGeometry(rect());
}
