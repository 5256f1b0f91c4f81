#pragma once

class QWidget;

// What a custom-drawn collection tells assistive technology when its items change.
class AccessibleCollectionEvents
{
public:
    // The item became the chosen one (a style, a page of a pager).
    static void itemSelected(QWidget *collection, int index);
    // The items were counted again.
    static void itemsReset(QWidget *collection);
};
