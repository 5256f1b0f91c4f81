/*
 * Turns left clicks and choosing keys on a cell into the tapped signal. The highlight flag links
 * the two halves of a click: a press sets it, and a release clears it and emits tapped only if it
 * was set and the pointer is still inside the cell. A key emits tapped at once, without a
 * highlight.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/ItemKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : CollectionReusableView(parent)
{
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setHighlighted(true);
        event->accept();
        return;
    }
    CollectionReusableView::mousePressEvent(event);
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        CollectionReusableView::mouseReleaseEvent(event);
        return;
    }
    // Read before the highlight is cleared, or the test below would find it already false.
    const bool wasHighlighted = isHighlighted();
    setHighlighted(false);
    event->accept();
    // A release outside the cell (a drag that became a scroll) is no tap.
    if (wasHighlighted && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void CollectionViewCell::keyPressEvent(QKeyEvent *event)
{
    if (!ItemKeys::chooses(event)) {
        CollectionReusableView::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT tapped();
}
