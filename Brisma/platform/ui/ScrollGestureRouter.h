#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class ScrollView;
class QWidget;

// Turns pointer drags anywhere inside scroll views into scrolling, as a finger on the phone:
// a press is left to the control under it; once the pointer moves far enough, the innermost
// scroll view that can move along the drag takes it over and the control's press is cancelled
// (released outside it), so a drag never clicks. One router serves the whole application.
class ScrollGestureRouter : public QObject
{
    Q_OBJECT

public:
    static constexpr int dragThreshold = 8;

    static void ensureInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScrollGestureRouter() = default;
    void reset();
    QPointF velocity() const;

    struct Sample
    {
        qint64 time;
        QPointF position;
    };

    QPointer<QWidget> m_pressed;
    QList<QPointer<ScrollView>> m_candidates;
    QPointer<ScrollView> m_active;
    QPointF m_pressPosition;
    QPointF m_lastPosition;
    QElapsedTimer m_clock;
    QList<Sample> m_samples;
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    bool m_cancelling = false;
};
