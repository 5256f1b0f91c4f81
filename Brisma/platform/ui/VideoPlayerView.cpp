#include "platform/ui/VideoPlayerView.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

VideoPlayerView::VideoPlayerView(QWidget *parent)
    : QWidget(parent)
    , m_surface(new VideoSurfaceView(this))
{
    setObjectName(QStringLiteral("videoPlayer"));
    m_surface->setContentMode(VideoSurfaceView::ContentMode::AspectFit);
}

VideoPlayerView::~VideoPlayerView()
{
    discardPlayer();
}

void VideoPlayerView::discardPlayer()
{
    if (!m_player)
        return;
    // The decoder runs on threads of its own and writes into the sink until the player is gone:
    // detach the sink and tear the player down here, before the surface that owns the sink goes.
    m_player->disconnect(this);
    m_player->setVideoSink(nullptr);
    m_player->stop();
    delete m_player;
    m_player = nullptr;
    delete m_audio;
    m_audio = nullptr;
}

bool VideoPlayerView::play(const QString &path)
{
    discardPlayer();
    m_surface->clear();
    m_path.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    m_path = path;
    m_player = new QMediaPlayer(this);
    if (!m_muted && !QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_player->setVideoSink(m_surface->videoSink());
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT didPlayToEnd();
    });
    connect(
        m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &message) {
            m_surface->clear();
            Q_EMIT playbackFailed(message);
        });
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_player->play();
    return true;
}

void VideoPlayerView::pause()
{
    if (m_player)
        m_player->pause();
}

void VideoPlayerView::stop()
{
    // A pause does what a stop does here (nothing more is shown or heard) without the player's
    // synchronous stop, which waits up to a second on the main thread while the video is still
    // starting (the screen closing, or the application quitting, right after it appeared).
    if (m_player) {
        m_player->pause();
        m_player->setPosition(0);
    }
}

void VideoPlayerView::seekToStart()
{
    if (m_player)
        m_player->setPosition(0);
}

bool VideoPlayerView::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void VideoPlayerView::setMuted(bool muted)
{
    m_muted = muted;
    if (m_audio)
        m_audio->setMuted(muted);
}

void VideoPlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
}
