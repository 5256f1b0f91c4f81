#pragma once

#include <QImage>
#include <QWidget>

// Shows the frames of a video or a camera, fitted into the view (whole frame, bars beside it) or
// filling it (cropped). Draws nothing before the first frame, and nothing again after clear().
class VideoSurfaceView : public QWidget
{
    Q_OBJECT

public:
    enum class ContentMode { AspectFit, AspectFill };

    explicit VideoSurfaceView(QWidget *parent = nullptr);

    void setFrame(const QImage &frame);
    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_mode; }
    bool hasFrame() const { return !m_frame.isNull(); }
    void clear();

    // Where the frame is drawn, in the view's coordinates.
    static QRectF frameRect(const QSizeF &frameSize, const QRectF &bounds, ContentMode mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    ContentMode m_mode = ContentMode::AspectFit;
};
