/*
 * Follows the application's focus changes and scrolls the area when a descendant of its content
 * widget gains the focus.
 */
#include "shell/widgets/FocusInSight.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

FocusInSight::FocusInSight(QScrollArea *area, std::function<int()> coveredBottom)
    : QObject(area)
    , m_area(area)
    , m_coveredBottom(std::move(coveredBottom))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_area && m_area->widget() && m_area->widget()->isAncestorOf(now))
            bringIntoSight(now);
    });
}

void FocusInSight::bringIntoSight(QWidget *widget)
{
    if (!m_area || !widget || !m_area->widget() || !m_area->widget()->isAncestorOf(widget))
        return;
    QScrollBar *bar = m_area->verticalScrollBar();
    const int top = widget->mapTo(m_area->widget(), QPoint(0, 0)).y() - margin;
    const int bottom = top + widget->height() + 2 * margin;
    const int covered = m_coveredBottom ? std::max(0, m_coveredBottom()) : 0;
    const int shown = std::max(1, m_area->viewport()->height() - covered);
    // With 320 pixels shown, a widget at y = 500 and 40 high spans 488 to 552 with its margins, so
    // a value of 0 becomes 232.
    int value = bar->value();
    if (bottom > value + shown)
        value = bottom - shown;
    // Checked second, so the top wins when the widget is too tall for both edges.
    if (top < value)
        value = top;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}
