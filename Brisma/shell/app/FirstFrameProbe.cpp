#include "shell/app/FirstFrameProbe.h"

#include "platform/FirstFrameGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

bool FirstFrameProbe::isRequested()
{
    return qEnvironmentVariable("BRISMA_EXIT_AFTER_FIRST_FRAME") == QLatin1String("1");
}

void FirstFrameProbe::install(QWidget *widget)
{
    if (widget)
        new FirstFrameProbe(widget);
}

FirstFrameProbe::FirstFrameProbe(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint) {
        m_widget->removeEventFilter(this);
        // Once this paint has reached the screen: the start-up benchmark quits, measuring the
        // first frame alone; a real run lets the work that waited for the frame go.
        QTimer::singleShot(0, qApp, [] {
            if (isRequested())
                QCoreApplication::quit();
            else
                FirstFrameGate::open();
        });
    }
    return QObject::eventFilter(watched, event);
}
