#pragma once

#include <QColor>

// The colours of the toolkit's own controls (alerts, sheets, popovers, bars), kept in one place
// so that the application can point them at its theme with setCurrent. Defaults are a dark phone
// look.
struct ToolkitColors
{
    QColor windowBackground {0, 0, 0};
    QColor screenBackground {0, 0, 0};
    QColor surface {28, 28, 30}; // sheets, popovers, bars
    QColor elevatedSurface {44, 44, 46}; // alert cards, sheet rows
    QColor pressedSurface {58, 58, 60};
    QColor separator {84, 84, 88, 153};
    QColor textPrimary {255, 255, 255};
    QColor textSecondary {235, 235, 245, 153};
    QColor accent {10, 132, 255};
    QColor destructive {255, 69, 58};
    QColor dimming {0, 0, 0, 102};

    static const ToolkitColors &current();
    static void setCurrent(const ToolkitColors &colors);
};
