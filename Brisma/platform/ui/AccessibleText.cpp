#include "platform/ui/AccessibleText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWidget>
#include <algorithm>

namespace {

void collect(const QWidget *widget, QStringList &texts)
{
    QList<const QWidget *> children;
    for (const QObject *object : widget->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        // Hidden on purpose (not merely not shown yet, as a cell measured out of sight is).
        if (child && !child->isWindow() && !child->isHidden())
            children.append(child);
    }
    // Reading order: top to bottom, then left to right.
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (const QWidget *child : std::as_const(children)) {
        // A control inside the item is a child of its own, with its own name.
        if (qobject_cast<const QAbstractButton *>(child))
            continue;
        if (!child->accessibleName().isEmpty()) {
            texts.append(child->accessibleName());
            continue;
        }
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(child))
            text = Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                      : label->text();
        text = text.simplified();
        if (!text.isEmpty())
            texts.append(text);
        collect(child, texts);
    }
}

} // namespace

QString AccessibleText::of(const QWidget *widget)
{
    if (!widget)
        return {};
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    QStringList texts;
    collect(widget, texts);
    texts.removeDuplicates();
    return texts.join(QStringLiteral(", "));
}
