#pragma once

#include "platform/ui/AccessibleCollection.h"

#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

class SuggestedStyleCollectionCell;

// The create screen's ideas grid: a waterfall of idea tiles whose heights follow the ideas'
// proportions, in two columns at a phone's width and in as many as fit when wider. It does not
// scroll itself; the screen gives it its content height so that the whole grid scrolls with the
// page. One tile at a time is in the Tab order; the arrows move among the tiles and Enter opens one.
// Assistive technology sees a list of the ideas, named by the screen.
class IdeasGridView : public QWidget, public AccessibleCollection
{
    Q_OBJECT

public:
    static constexpr int compactColumns = 2;
    static constexpr double spacing = 10.0;
    static constexpr double sideInset = 10.0;

    using HeightForItem = std::function<double(int index, double columnWidth)>;
    using CellConfigurator = std::function<void(SuggestedStyleCollectionCell *cell, int index)>;
    using ItemName = std::function<QString(int index)>;

    explicit IdeasGridView(QWidget *parent = nullptr);

    void setHeightForItem(HeightForItem heightForItem) { m_heightForItem = std::move(heightForItem); }
    void setCellConfigurator(CellConfigurator configurator) { m_configure = std::move(configurator); }
    // The words a screen reader says for an idea.
    void setAccessibleItemName(ItemName name) { m_itemName = std::move(name); }

    void reloadData(int count);
    int numberOfItems() const { return m_count; }
    SuggestedStyleCollectionCell *cellForItem(int index) const;

    int columnCount() const;
    double columnWidth() const;
    // The height all tiles need at the current width.
    double contentHeight() const { return m_contentHeight; }
    QRectF frameForItem(int index) const { return m_frames.value(index); }

    int accessibleItemCount() const override { return m_count; }
    QWidget *accessibleItemWidget(int index) const override;
    int accessibleIndexOfItemWidget(const QWidget *widget) const override;
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override { return m_frames.value(index).toRect(); }
    void activateAccessibleItem(int index) override;

signals:
    void didSelectItem(int index);
    // Sent after every layout pass, so the screen can follow the content height.
    void didLayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutTiles();
    void applyKeyboardItem();
    // The tile the arrow key leads to from `from`: the nearest one whose centre lies that way.
    int neighbourOf(int from, int key) const;

    QList<SuggestedStyleCollectionCell *> m_cells;
    QList<QRectF> m_frames;
    int m_count = 0;
    int m_keyboardItem = 0;
    double m_contentHeight = 0.0;
    HeightForItem m_heightForItem;
    CellConfigurator m_configure;
    ItemName m_itemName;
};
