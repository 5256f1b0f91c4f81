#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>

class TileImageView;

// The picture of a recyclable tile: shows the placeholder, loads a thumbnail at the tile's width
// from its address and puts it in the tile when it arrives, unless the tile has been given
// another address meanwhile (a recycled cell never shows the previous picture). Asking again
// for the address already shown keeps the picture without loading it again.
class TilePicture : public QObject
{
    Q_OBJECT

public:
    // Owned by the cell that holds `view`.
    explicit TilePicture(TileImageView *view);
    ~TilePicture() override;

    // Nothing is loaded for text that is no absolute address; the placeholder stays.
    void show(const QString &address);
    // Back to the placeholder, forgetting the address.
    void reset();
    // Forgets the address without touching what the view shows (the tile shows something else).
    void forget();

    QUrl address() const { return m_address; }
    bool isShowingPlaceholder() const { return m_loaded.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestPicture();

    TileImageView *m_view;
    QUrl m_address;
    QImage m_loaded;
    int m_requestedWidth = 0;
};
