#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// For start-up measurements: quits the application once the given widget has painted its first
// frame. Installed only when BRISMA_EXIT_AFTER_FIRST_FRAME=1 is set.
class FirstFrameProbe : public QObject
{
    Q_OBJECT

public:
    static bool isRequested();
    static void install(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstFrameProbe(QWidget *widget);
    QPointer<QWidget> m_widget;
};
