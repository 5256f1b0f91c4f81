#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// A short message shown over a view at a given frame, which fades away by itself: it stays 2 s,
// fades out over 3 s and is removed.
class Toast
{
public:
    static constexpr double visibleSeconds = 2.0;
    static constexpr double fadeSeconds = 3.0;

    static QLabel *show(const QString &message, const QRect &frame, QWidget *view);
};
