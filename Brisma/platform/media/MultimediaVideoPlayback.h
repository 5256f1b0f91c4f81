#pragma once

#include "platform/ui/VideoPlayback.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// Plays one video file with Qt Multimedia, handing each frame over as a picture.
class MultimediaVideoPlayback : public QObject, public VideoPlayback
{
public:
    MultimediaVideoPlayback(const QString &path, bool muted, Handlers handlers, QObject *parent);
    ~MultimediaVideoPlayback() override;

    void pause() override;
    void setPosition(qint64 milliseconds) override;
    bool isPlaying() const override;
    void setMuted(bool muted) override;

private:
    Handlers m_handlers;
    QVideoSink *m_sink;
    QMediaPlayer *m_player;
    QAudioOutput *m_audio = nullptr;
};
