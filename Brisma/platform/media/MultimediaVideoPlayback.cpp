#include "platform/media/MultimediaVideoPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

MultimediaVideoPlayback::MultimediaVideoPlayback(
    const QString &path, bool muted, Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
    , m_sink(new QVideoSink(this))
    , m_player(new QMediaPlayer(this))
{
    if (!muted && !QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_player->setVideoSink(m_sink);
    // The sink is fed from the decoder's threads; the context queues each frame to this thread.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (m_handlers.frame)
            m_handlers.frame(frame.toImage());
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && m_handlers.ended)
            m_handlers.ended();
    });
    connect(
        m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &message) {
            if (m_handlers.failed)
                m_handlers.failed(message);
        });
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

MultimediaVideoPlayback::~MultimediaVideoPlayback()
{
    // The decoder writes into the sink until the player is gone: detach it and tear the player
    // down first, and report nothing more to a view that is going away.
    m_player->disconnect(this);
    m_sink->disconnect(this);
    m_player->setVideoSink(nullptr);
    m_player->stop();
    delete m_player;
    delete m_audio;
}

void MultimediaVideoPlayback::pause()
{
    m_player->pause();
}

void MultimediaVideoPlayback::setPosition(qint64 milliseconds)
{
    m_player->setPosition(milliseconds);
}

bool MultimediaVideoPlayback::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MultimediaVideoPlayback::setMuted(bool muted)
{
    if (m_audio)
        m_audio->setMuted(muted);
}
