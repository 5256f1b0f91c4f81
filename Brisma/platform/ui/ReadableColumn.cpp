#include "platform/ui/ReadableColumn.h"

#include "platform/ui/AdaptiveColumns.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

ReadableColumn *ReadableColumn::install(QWidget *widget, int maximumWidth)
{
    if (!widget)
        return nullptr;
    return new ReadableColumn(widget, maximumWidth > 0 ? maximumWidth : int(AdaptiveColumns::readableWidth));
}

ReadableColumn::ReadableColumn(QWidget *widget, int maximumWidth)
    : QObject(widget)
    , m_widget(widget)
    , m_maximumWidth(maximumWidth)
{
    widget->installEventFilter(this);
}

int ReadableColumn::sideRoom(int width, int maximumWidth)
{
    return std::max(0, (width - maximumWidth) / 2);
}

bool ReadableColumn::eventFilter(QObject *watched, QEvent *event)
{
    // A screen usually sets its layout up after it was sized and shown (it loads when it is
    // first pushed), so the layout's first request counts as much as a resize.
    if (watched == m_widget
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::LayoutRequest))
        apply();
    return QObject::eventFilter(watched, event);
}

void ReadableColumn::apply()
{
    QLayout *layout = m_widget ? m_widget->layout() : nullptr;
    if (!layout)
        return;
    const int room = sideRoom(m_widget->width(), m_maximumWidth);
    // The layout's own margins are read the first time they change, once the screen has set them.
    if (!m_marginsKnown) {
        if (room == 0)
            return;
        m_ownMargins = layout->contentsMargins();
        m_marginsKnown = true;
    }
    const QMargins wanted(m_ownMargins.left() + room, m_ownMargins.top(), m_ownMargins.right() + room,
        m_ownMargins.bottom());
    if (layout->contentsMargins() != wanted)
        layout->setContentsMargins(wanted);
}
