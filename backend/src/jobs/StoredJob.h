#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One generation as the database keeps it: what to make, whose it is now and how far it got, and,
// once over, the reply the client receives.
struct StoredJob
{
    QString id;
    QString state; // "queued", "running", "finished", "failed" or "cancelled"
    QString engine;
    QByteArray request; // the generation's own encoding (fields and seeds)
    QByteArray startImage; // PNG; empty when there is none
    QString base; // the address base the reply's picture links start with
    int attempts = 0; // how many times a backend took it
    bool cancelRequested = false;
    double fraction = 0.0;
    int picture = 0;
    int pictures = 0;
    std::optional<double> secondsLeft;
    int queuePosition = 0; // 1 for the next to start; 0 when not waiting
    QByteArray reply; // the JSON, once over
    qint64 finishedAt = 0; // milliseconds since 1970, once over

    bool isOver() const
    {
        return state == QLatin1String("finished") || state == QLatin1String("failed")
            || state == QLatin1String("cancelled");
    }
};
