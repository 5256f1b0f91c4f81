#include "platform/ui/ItemKeys.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace ItemKeys {

bool chooses(const QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

void bringIntoSight(QWidget *widget)
{
    // Collections sit inside screens that scroll as a whole (the create screen's ideas grid).
    for (QWidget *holder = widget ? widget->parentWidget() : nullptr; holder;
         holder = holder->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(holder);
            area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 0, 0);
    }
}

} // namespace ItemKeys
