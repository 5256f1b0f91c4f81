#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QImage>
#include <QUrl>

class QLabel;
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

    // A star in the corner for a starred project (or one with a starred picture).
    void setStarred(bool starred);
    bool isStarred() const;
    // Picked for an action on many projects: a frame and a tick over the picture.
    void setPicked(bool picked);
    bool isPicked() const;
    // The keys held when the cell was last clicked or activated (Ctrl, Shift: how to pick).
    Qt::KeyboardModifiers lastModifiers() const { return m_lastModifiers; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeMarks();

    SuggestedStyleCollectionCell *m_tile;
    QLabel *m_star;
    QLabel *m_pickedFrame;
    Qt::KeyboardModifiers m_lastModifiers;
};
