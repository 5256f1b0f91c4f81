#include "core/viewmodel/ProjectSelection.h"

#include <algorithm>

void ProjectSelection::click(const QUuid &id, Gesture gesture, const QList<QUuid> &shownOrder)
{
    if (gesture == Gesture::plain && m_selecting)
        gesture = Gesture::toggle;
    switch (gesture) {
    case Gesture::plain:
        m_selected = {id};
        m_anchor = id;
        return;
    case Gesture::toggle:
        if (m_selected.contains(id))
            m_selected.remove(id);
        else
            m_selected.insert(id);
        m_anchor = id;
        return;
    case Gesture::range: {
        const qsizetype to = shownOrder.indexOf(id);
        const qsizetype from = m_anchor ? shownOrder.indexOf(*m_anchor) : -1;
        // Without an anchor on screen (none yet, or hidden by the search) the range is the one.
        if (to < 0 || from < 0) {
            m_selected.insert(id);
            m_anchor = id;
            return;
        }
        // The range replaces the selection, as in a file manager; the anchor stays, so that a
        // second Shift-click re-draws the range from it.
        m_selected.clear();
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            m_selected.insert(shownOrder.at(i));
        return;
    }
    }
}

void ProjectSelection::selectAll(const QList<QUuid> &shownOrder)
{
    for (const QUuid &id : shownOrder)
        m_selected.insert(id);
}

void ProjectSelection::clear()
{
    m_selected.clear();
    m_anchor.reset();
}

void ProjectSelection::keepOnly(const QSet<QUuid> &existing)
{
    m_selected.intersect(existing);
    if (m_anchor && !existing.contains(*m_anchor))
        m_anchor.reset();
}

QList<QUuid> ProjectSelection::inOrder(const QList<QUuid> &shownOrder) const
{
    QList<QUuid> ordered;
    QSet<QUuid> listed;
    for (const QUuid &id : shownOrder) {
        if (m_selected.contains(id)) {
            ordered.append(id);
            listed.insert(id);
        }
    }
    for (const QUuid &id : m_selected) {
        if (!listed.contains(id))
            ordered.append(id);
    }
    return ordered;
}
