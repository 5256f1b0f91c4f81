#pragma once

class QKeyEvent;
class QWidget;

// What the keyboard does among the items of a collection: one item at a time is in the Tab
// order, the arrows move that place and Enter or Space chooses it, as a tap would.
namespace ItemKeys {

// Enter, Return or Space, with no modifier.
bool chooses(const QKeyEvent *event);
// Every scroll area holding the widget scrolls just enough for it to show.
void bringIntoSight(QWidget *widget);

} // namespace ItemKeys
