#pragma once

#include "platform/ui/AccessibleCollection.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class AIStyleCollectionCell;
class QVariantAnimation;

// The create screen's style strip: one square tile per style in a row that scrolls sideways.
// Four tiles and a bit fill a phone's width: side (width − 50) / 4, 15 points between tiles and at
// both ends. Only the tiles in view exist, reused as the strip scrolls, so a catalogue of any
// length costs a handful of widgets. One tile is in the Tab order; Left and Right move along the
// strip and Enter or Space chooses, as a tap does. Assistive technology sees a list of every style,
// named and marked chosen by the screen.
class StyleStripView : public QScrollArea, public AccessibleCollection
{
    Q_OBJECT

public:
    static constexpr int spacing = 15;
    static constexpr int sideInset = 15;

    using CellConfigurator = std::function<void(AIStyleCollectionCell *cell, int index)>;
    using ItemName = std::function<QString(int index)>;
    using ItemSelected = std::function<bool(int index)>;

    explicit StyleStripView(QWidget *parent = nullptr);

    void setCellConfigurator(CellConfigurator configurator) { m_configure = std::move(configurator); }
    // What assistive technology is told about an item, in sight or not.
    void setAccessibleItems(ItemName name, ItemSelected selected)
    {
        m_itemName = std::move(name);
        m_itemSelected = std::move(selected);
    }
    // Sets the number of items; every tile in view is configured again.
    void reloadData(int count);
    int numberOfItems() const { return m_count; }
    // The tile of an item in view (or just beside it), else nullptr.
    AIStyleCollectionCell *cellForItem(int index) const;

    double tileSide() const;
    // Scrolls so that the tile's centre is at the strip's centre, as far as the content allows.
    void scrollToItemCentered(int index, bool animated);

    int accessibleItemCount() const override { return m_count; }
    QWidget *accessibleItemWidget(int index) const override;
    int accessibleIndexOfItemWidget(const QWidget *widget) const override;
    QString accessibleItemName(int index) const override;
    bool isAccessibleItemSelected(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void activateAccessibleItem(int index) override;

signals:
    void didSelectItem(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutTiles();
    // Gives every item in view a tile, taking tiles from items that left it.
    void updateVisibleTiles();
    QRect tileGeometry(int index) const;
    void applyKeyboardItem();
    // As a tap on the item: it becomes the Tab stop and is chosen.
    void choose(int index);

    QWidget *m_content;
    QHash<int, AIStyleCollectionCell *> m_visible;
    QList<AIStyleCollectionCell *> m_spare;
    int m_count = 0;
    int m_keyboardItem = 0; // the item the Tab key reaches
    CellConfigurator m_configure;
    ItemName m_itemName;
    ItemSelected m_itemSelected;
    QPointer<QVariantAnimation> m_scrollAnimation;
};
