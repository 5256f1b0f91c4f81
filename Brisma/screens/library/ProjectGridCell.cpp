#include "screens/library/ProjectGridCell.h"

#include "shell/widgets/SuggestedStyleCollectionCell.h"

ProjectGridCell::ProjectGridCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_tile(new SuggestedStyleCollectionCell(this))
{
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tile->setPictureOnly(true);
    m_tile->showPlaceholder();
    setCursor(Qt::PointingHandCursor);
}

void ProjectGridCell::showPicture(const QString &address, double cornerRadius)
{
    m_tile->setPicture(address, true, cornerRadius);
}

QUrl ProjectGridCell::pictureUrl() const
{
    return QUrl(m_tile->pictureAddress());
}

bool ProjectGridCell::isShowingPlaceholder() const
{
    return m_tile->isShowingPlaceholder();
}

void ProjectGridCell::prepareForReuse()
{
    // A recycled tile must not go on showing another project's picture.
    m_tile->showPlaceholder();
}

void ProjectGridCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_tile->setGeometry(rect());
}
