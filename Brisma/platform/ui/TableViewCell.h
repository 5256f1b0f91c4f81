#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QColor>

// A row of a table: full width, with a hairline separator along its bottom edge (hidden on the
// last row of a section or when the table has none) and a grey highlight while pressed.
class TableViewCell : public CollectionViewCell
{
    Q_OBJECT

public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(QWidget *parent = nullptr);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    void setHighlighted(bool highlighted) override;

    // Set by the table for the row's place.
    void setSeparator(bool visible, const QColor &color, int leftInset);
    bool isSeparatorVisible() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_separator;
    QWidget *m_highlight;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    int m_separatorInset = 16;
};
