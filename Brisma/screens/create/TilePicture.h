#pragma once

#include <QImage>
#include <QUrl>

class QObject;
class TileImageView;

// The picture of a recyclable tile: shows the placeholder, loads the picture from its address
// and puts it in the tile when it arrives, unless the tile has been given another address
// meanwhile (a recycled cell never shows the previous picture). Asking again for the address
// already shown keeps the picture without loading it again.
class TilePicture
{
public:
    TilePicture(TileImageView *view, QObject *context);

    // Nothing is loaded for text that is no absolute address; the placeholder stays.
    void show(const QString &address);
    // Back to the placeholder, forgetting the address.
    void reset();
    // Forgets the address without touching what the view shows (the tile shows something else).
    void forget();

    QUrl address() const { return m_address; }
    bool isShowingPlaceholder() const { return m_loaded.isNull(); }

private:
    TileImageView *m_view;
    QObject *m_context;
    QUrl m_address;
    QImage m_loaded;
};
