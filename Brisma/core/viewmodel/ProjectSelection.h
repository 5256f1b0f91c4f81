#pragma once

#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

// The projects the user has picked for an action on many at once. Kept by identity, not by
// position, so that it survives scrolling (tiles are rebuilt) and a search or filter (the
// shown list changes); a range is taken over the order shown when it is made.
class ProjectSelection
{
public:
    enum class Gesture {
        plain, // a click: this one alone (in selecting mode: toggles it)
        toggle, // Ctrl-click, or any tap while the Select button is on
        range, // Shift-click: just the projects from the anchor to this one, in the order shown
    };

    // A click on `id`, shown within `shownOrder`.
    void click(const QUuid &id, Gesture gesture, const QList<QUuid> &shownOrder);
    // Ctrl+A: every project shown (the others picked before stay picked).
    void selectAll(const QList<QUuid> &shownOrder);
    void clear();
    // Drops what is no longer in the library (deleted elsewhere).
    void keepOnly(const QSet<QUuid> &existing);

    bool isSelected(const QUuid &id) const { return m_selected.contains(id); }
    bool isEmpty() const { return m_selected.isEmpty(); }
    qsizetype count() const { return m_selected.size(); }
    // The selected projects in the order they are shown, then those the search hides.
    QList<QUuid> inOrder(const QList<QUuid> &shownOrder) const;
    const QSet<QUuid> &ids() const { return m_selected; }

    // The Select button: a plain click toggles instead of replacing the selection.
    void setSelecting(bool selecting) { m_selecting = selecting; }
    bool isSelecting() const { return m_selecting; }

private:
    QSet<QUuid> m_selected;
    std::optional<QUuid> m_anchor;
    bool m_selecting = false;
};
