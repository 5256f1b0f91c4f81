/*
 * Quits the application after a widget's first paint. The probe is the widget's child and its
 * event filter, so it goes when the widget goes.
 */
#include "shell/FirstFrameProbe.h"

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
        // Later paints must not queue another quit.
        m_widget->removeEventFilter(this);
        // Quit once this paint has been delivered, through the normal quit path.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
