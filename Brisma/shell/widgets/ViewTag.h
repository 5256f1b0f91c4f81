#pragma once

class QWidget;

// A number a view carries so that code can find it again among its parent's children.
class ViewTag
{
public:
    static void setTag(QWidget *view, int tag);
    static int tag(const QWidget *view); // 0 when none was set
    // The first direct child of `parent` with the tag, in stacking order from the back.
    static QWidget *firstChildWithTag(const QWidget *parent, int tag);
};
