#pragma once

#include "platform/ui/AccessibleCollection.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QSize>
#include <functional>

class QVariantAnimation;
class ResultImageTile;

// A horizontal row of picture tiles: a pager whose pages fill its bounds and snap into place,
// or a strip of thumbnails of a given size. The screen says how many items there are and sets
// up each tile; the view reports taps, scrolling and the end of a swipe. Assistive technology sees
// a pager as page tabs, the page shown being the selected one, and a strip as a list.
class ImageStripView : public QScrollArea, public AccessibleCollection
{
    Q_OBJECT

public:
    enum class Mode { Paging, Strip };

    explicit ImageStripView(Mode mode, QWidget *parent = nullptr);

    std::function<int()> numberOfItems;
    std::function<void(ResultImageTile *tile, int index)> configureTile;
    // Strip mode: the size of an item for the current width and height of the view.
    std::function<QSize(const QSize &bounds)> itemSize;
    // Strip mode: the insets around the row for the current width of the view.
    std::function<QMargins(const QSize &bounds, int count)> insets;
    int spacing = 0;
    // The words a screen reader says for an item; "Picture 2 of 4" when not set.
    std::function<QString(int index)> itemName;

    // Asks for the count again and sets every tile up again.
    void reloadData();
    int count() const { return int(m_tiles.size()); }

    // The tile of an item while any part of it is in view, else null.
    ResultImageTile *visibleTile(int index) const;
    // The tile of an item, whether in view or not.
    ResultImageTile *tile(int index) const;

    // Horizontal scroll position in points (the content offset).
    double contentOffsetX() const;
    void setContentOffsetX(double x);
    // Scrolls so that the item is centred horizontally (as far as the content allows).
    void scrollToItem(int index, bool animated);
    // Paging mode: the page the offset shows, the offset divided by the width, truncated.
    std::optional<int> pageAtOffset() const;
    // Paging mode: turns to the next (+1) or the previous (-1) page as a swipe would; false at
    // either end or while a page is still turning.
    bool turnPage(int step);

    int accessibleItemCount() const override { return count(); }
    QWidget *accessibleItemWidget(int index) const override;
    int accessibleIndexOfItemWidget(const QWidget *widget) const override;
    QString accessibleItemName(int index) const override;
    bool isAccessibleItemSelected(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void activateAccessibleItem(int index) override;
    QAccessible::Role accessibleCollectionRole() const override;

Q_SIGNALS:
    void itemTapped(int index);
    void didScroll();
    // A swipe came to rest (paging mode).
    void didEndDecelerating();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // A wheel notch turns one page of a pager; a plain wheel scrolls a strip sideways.
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutTiles();
    QSize currentItemSize() const;
    void settle();
    void animateTo(double offset);

    Mode m_mode;
    QWidget *m_content;
    QList<ResultImageTile *> m_tiles;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_pressPos;
    int m_pressOffset = 0;
    QPointer<QVariantAnimation> m_turn;
    int m_announcedPage = -1;
};
