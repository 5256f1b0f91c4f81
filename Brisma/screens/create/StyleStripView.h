#pragma once

#include <QPointer>
#include <QScrollArea>
#include <functional>

class AIStyleCollectionCell;
class QVariantAnimation;

// The create screen's style strip: one square tile per style in a row that scrolls sideways.
// Four tiles and a bit fill the width: side (width − 50) / 4, 15 points between tiles and at
// both ends.
class StyleStripView : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int spacing = 15;
    static constexpr int sideInset = 15;

    using CellConfigurator = std::function<void(AIStyleCollectionCell *cell, int index)>;

    explicit StyleStripView(QWidget *parent = nullptr);

    void setCellConfigurator(CellConfigurator configurator) { m_configure = std::move(configurator); }
    // Rebuilds the tiles for `count` items, each configured again.
    void reloadData(int count);
    int numberOfItems() const { return m_count; }
    AIStyleCollectionCell *cellForItem(int index) const;

    double tileSide() const;
    // Scrolls so that the tile's centre is at the strip's centre, as far as the content allows.
    void scrollToItemCentered(int index, bool animated);

signals:
    void didSelectItem(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutTiles();

    QWidget *m_content;
    QList<AIStyleCollectionCell *> m_cells;
    int m_count = 0;
    CellConfigurator m_configure;
    QPointer<QVariantAnimation> m_scrollAnimation;
};
