/*
 * Keeps the tag as a dynamic property on the widget itself, so it goes away with the widget;
 * untagged views read as 0, so a search for 0 finds them too.
 */
#include "shell/widgets/ViewTag.h"

#include <QWidget>

namespace {
constexpr const char *tagProperty = "brismaViewTag";
}

void ViewTag::setTag(QWidget *view, int tag)
{
    if (view)
        view->setProperty(tagProperty, tag);
}

int ViewTag::tag(const QWidget *view)
{
    return view ? view->property(tagProperty).toInt() : 0;
}

QWidget *ViewTag::firstChildWithTag(const QWidget *parent, int tag)
{
    if (!parent)
        return nullptr;
    // Children can include layouts and other objects that are not widgets.
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && ViewTag::tag(widget) == tag)
            return widget;
    }
    return nullptr;
}
