#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the content of a screen laid out in one column at a readable width: wider than that, the
// screen's layout gets equal margins on both sides, over the margins it had, so text lines, lists
// and forms stay the length they are on a phone instead of running across a desktop window.
class ReadableColumn : public QObject
{
    Q_OBJECT

public:
    // The column follows the widget's width from now on; the widget owns it.
    static ReadableColumn *install(QWidget *widget, int maximumWidth = 0);

    int maximumWidth() const { return m_maximumWidth; }
    // The room each side gets beyond the layout's own margins at `width`.
    static int sideRoom(int width, int maximumWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReadableColumn(QWidget *widget, int maximumWidth);
    void apply();

    QPointer<QWidget> m_widget;
    int m_maximumWidth;
    bool m_marginsKnown = false;
    QMargins m_ownMargins;
};
