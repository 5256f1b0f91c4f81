#pragma once

#include <QAbstractButton>

class QLabel;

// One row of the engine or sampler list: a tappable row 42 points high showing one title in the
// list's row cell. Taps are handled by the row, so the cell only draws.
class PopUpListRow : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 42;

    explicit PopUpListRow(QWidget *parent = nullptr);

    // The cell's title label, for plain or rich text.
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *makeCell();

    QLabel *m_titleLabel = nullptr;
    bool m_hovered = false;
};
