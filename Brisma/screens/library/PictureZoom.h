#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class ImageStripView;
class QKeyEvent;

// Zoom for the picture a pager shows: the wheel, Ctrl and + or −, and a double click (fitted, then
// the picture's own pixels, then twice them). A zoomed picture is dragged about with the mouse.
// Ctrl+0 fits it again, and so does turning the page.
class PictureZoom : public QObject
{
    Q_OBJECT

public:
    static constexpr double minimumZoom = 1.0;
    static constexpr double maximumZoom = 8.0;

    explicit PictureZoom(ImageStripView *pager);

    // Ctrl with +, − or 0; true when the key was one of them.
    bool handleKey(QKeyEvent *event);
    void zoomBy(double factor);
    void reset();
    // Fitted, own pixels, twice own pixels, fitted again.
    void cycle();
    double zoom() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(double zoom);
    // The zoom at which the current picture shows its own pixels.
    double ownPixelsZoom() const;

    QPointer<ImageStripView> m_pager;
    std::optional<QPointF> m_dragFrom; // where the last move of a drag ended
};
