#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Watches the first screen's first frame: once it is painted, the work that waited for it goes
// (FirstFrameGate). For start-up measurements (BRISMA_EXIT_AFTER_FIRST_FRAME=1) the application
// quits there instead.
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
