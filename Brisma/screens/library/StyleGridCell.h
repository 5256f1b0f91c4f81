#pragma once

#include "core/model/StyleDataModel.h"
#include "platform/ui/CollectionViewCell.h"

class AIStyleCollectionCell;
class QLabel;

// A cell of the style picker's grid: the create screen's style tile, reused as a collection
// cell so the grid can recycle it, with the style's name along its foot. Taps go to the
// collection, not to the tile.
class StyleGridCell : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit StyleGridCell(QWidget *parent = nullptr);

    AIStyleCollectionCell *tile() const { return m_tile; }
    QLabel *nameLabel() const { return m_nameLabel; }

    // Shows the style, marked when chosen; its picture is loaded from its address, with the
    // placeholder until it arrives.
    void configure(const StyleDataModel &style, bool chosen);
    bool isChosen() const;
    QString styleName() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    AIStyleCollectionCell *m_tile;
    QLabel *m_nameLabel;
    QString m_name;
};
