#pragma once

#include "platform/ui/VideoSurfaceView.h"

#include <QWidget>

class VideoPlayback;

// Plays a local video file in a layer, fitted into the view with its aspect ratio kept, from the
// start, and says when it has played to its end. A missing file shows nothing. Playing another
// file first stops and discards the player of the one before, and its end is no longer reported.
// The decoder comes from the media plug-in, loaded when the first video is played.
class VideoPlayerView : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPlayerView(QWidget *parent = nullptr);
    ~VideoPlayerView() override;

    // False when the file does not exist or this installation cannot play videos; then nothing
    // is shown.
    bool play(const QString &path);
    void pause();
    void stop();
    void seekToStart();
    bool isPlaying() const;
    bool hasFrame() const { return m_surface->hasFrame(); }
    QString filePath() const { return m_path; }

    void setContentMode(VideoSurfaceView::ContentMode mode) { m_surface->setContentMode(mode); }
    void setMuted(bool muted);

Q_SIGNALS:
    void didPlayToEnd();
    void playbackFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void discardPlayer();

    VideoSurfaceView *m_surface;
    VideoPlayback *m_player = nullptr;
    QString m_path;
    bool m_muted = false;
};
