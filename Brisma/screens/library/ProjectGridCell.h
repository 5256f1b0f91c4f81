#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QImage>
#include <QUrl>

class SuggestedStyleCollectionCell;

// A cell of the projects grid: the create screen's idea tile showing a project's first picture,
// reused as a collection cell so the grid can recycle it. Taps go to the collection.
class ProjectGridCell : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit ProjectGridCell(QWidget *parent = nullptr);

    SuggestedStyleCollectionCell *tile() const { return m_tile; }

    // Loads the picture at the address, with the placeholder until it arrives (and for good when
    // it cannot be read). An invalid address leaves the tile as it is.
    void showPicture(const QString &address, double cornerRadius);
    QUrl pictureUrl() const;
    bool isShowingPlaceholder() const;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SuggestedStyleCollectionCell *m_tile;
};
