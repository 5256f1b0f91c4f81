#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Where one generation stands, as the progress endpoint reports it: waiting in the queue (with its
// place), being made (a fraction, the picture being made and an estimate of the time left), or
// over (finished, failed or cancelled).
struct JobProgress
{
    QString state; // "queued", "running", "finished", "failed" or "cancelled"
    int queuePosition = 0; // 1 for the next one to start; 0 when not waiting
    double fraction = 0.0; // 0 to 1, over all pictures
    int picture = 0; // 1-based, the picture being made; 0 when not known
    int pictures = 0;
    std::optional<double> secondsLeft;

    QJsonObject toJson() const
    {
        QJsonObject json {
            {QStringLiteral("success"), true},
            {QStringLiteral("state"), state},
            {QStringLiteral("progress"), fraction},
            {QStringLiteral("pictures"), pictures},
        };
        if (queuePosition > 0)
            json.insert(QStringLiteral("queuePosition"), queuePosition);
        if (picture > 0)
            json.insert(QStringLiteral("picture"), picture);
        if (secondsLeft)
            json.insert(QStringLiteral("secondsLeft"), *secondsLeft);
        return json;
    }
};
