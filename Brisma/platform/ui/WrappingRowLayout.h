#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right at their preferred sizes and starts a new row where the next
// one would not fit, as words wrap in a paragraph. Its height follows the width it is given, so a
// row of buttons stays whole on a narrow window instead of squeezing every label.
class WrappingRowLayout : public QLayout
{
public:
    explicit WrappingRowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~WrappingRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect when place is true; the height they take either way.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
};
