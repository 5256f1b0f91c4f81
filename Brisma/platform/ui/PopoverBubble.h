#pragma once

#include "platform/ui/PopoverPresentationController.h"

#include <QColor>
#include <QWidget>

// The rounded bubble of a popover with its arrow, and the geometry that places it next to its
// anchor inside the window.
class PopoverBubble : public QWidget
{
    Q_OBJECT

public:
    static constexpr int arrowHeight = 12;
    static constexpr int arrowBase = 26;
    static constexpr int cornerRadius = 13;
    static constexpr int margin = 8; // kept free along the window's edges

    struct Placement
    {
        QRect bubble; // the bubble with its arrow, in the area's coordinates
        QRect content; // where the presented screen goes, in the area's coordinates
        PopoverPresentationController::ArrowDirection direction = PopoverPresentationController::ArrowUp;
        QPoint arrowTip; // in the area's coordinates
        bool hasArrow = true;
    };

    // Places a bubble of `contentSize` inside `area` next to `anchor` on the first permitted side
    // (up, down, left, right) where it fits, else on the side with the most room, shrinking it to
    // what fits. Without an anchor the bubble is centred and has no arrow.
    static Placement place(const QRect &area, const QRect &anchor, const QSize &contentSize,
        PopoverPresentationController::ArrowDirections permitted);

    explicit PopoverBubble(QWidget *parent = nullptr);

    // Placement in the parent's coordinates; the bubble takes its geometry from it.
    void setPlacement(const Placement &placement);
    QRect contentRect() const; // in the bubble's coordinates
    void setFillColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Placement m_placement;
    QColor m_fill;
};
