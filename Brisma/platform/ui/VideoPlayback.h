#pragma once

#include <QImage>
#include <QString>
#include <functional>

// One video file being played, made by the media plug-in for a player view. It starts at once and
// reports through the handlers it was made with: each decoded frame, the end, and a failure.
class VideoPlayback
{
public:
    struct Handlers
    {
        std::function<void(const QImage &)> frame;
        std::function<void()> ended;
        std::function<void(const QString &message)> failed;
    };

    virtual ~VideoPlayback() = default;

    virtual void pause() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual bool isPlaying() const = 0;
    virtual void setMuted(bool muted) = 0;
};
