#include "platform/ui/VideoPlayerView.h"

#include "platform/Diagnostics.h"
#include "platform/ui/MediaPlugin.h"
#include "platform/ui/MediaPluginLoader.h"

#include <QFileInfo>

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
    // The decoder runs on threads of its own: the playback detaches from them as it is deleted,
    // before the surface its frames go to.
    delete m_player;
    m_player = nullptr;
}

bool VideoPlayerView::play(const QString &path)
{
    discardPlayer();
    m_surface->clear();
    m_path.clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    MediaPlugin *media = MediaPluginLoader::plugin();
    if (!media) {
        qCWarning(lcDiagnostics) << "no video:" << MediaPluginLoader::errorString();
        return false;
    }
    m_path = path;
    VideoPlayback::Handlers handlers;
    handlers.frame = [this](const QImage &frame) { m_surface->setFrame(frame); };
    handlers.ended = [this] { Q_EMIT didPlayToEnd(); };
    handlers.failed = [this](const QString &message) {
        m_surface->clear();
        Q_EMIT playbackFailed(message);
    };
    m_player = media->playVideo(QFileInfo(path).absoluteFilePath(), m_muted, std::move(handlers), this);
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
    return m_player && m_player->isPlaying();
}

void VideoPlayerView::setMuted(bool muted)
{
    m_muted = muted;
    if (m_player)
        m_player->setMuted(muted);
}

void VideoPlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
}
