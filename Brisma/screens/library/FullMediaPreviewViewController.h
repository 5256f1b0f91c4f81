#pragma once

#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "core/viewmodel/FullMediaPreviewViewModel.h"
#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

#include <algorithm>

class ImageStripView;
class PictureZoom;
class QToolButton;

// The full viewer of a result: a large pager of its pictures and a strip of thumbnails; a tap on
// a thumbnail brings that picture up. It starts no generation of its own.
class FullMediaPreviewViewController : public ViewController, public AIArtGeneratorDelegate
{
    Q_OBJECT

public:
    explicit FullMediaPreviewViewController(QWidget *keeper = nullptr);

    FullMediaPreviewViewModel fullMediaPreviewVM;

    QToolButton *backButton = nullptr;
    ImageStripView *previewFullImageCollectionView = nullptr;
    ImageStripView *resultImagesCollectionView = nullptr;

    // Side of a thumbnail for a strip of the given width: four to a phone's width, no bigger on a
    // wider window.
    static double thumbnailSide(double stripWidth) { return (std::min(stripWidth, 600.0) - 70.0) / 4.0; }

    // AIArtGeneratorDelegate: the viewer runs no generation.
    void generationFailed(const QString &) override { }
    void generationFinished(const CutOutModel &) override { }

public Q_SLOTS:
    void backButtonAction();

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void viewDidAppear(bool animated) override;
    // Left and Right show the previous and the next picture; Ctrl with +, − and 0 zoom.
    void keyPressEvent(QKeyEvent *event) override;

private:
    int numberOfImages() const;
    void didSelectThumbnail(int index);
    // The big picture came to rest on a page (a swipe, the wheel): its thumbnail is marked.
    void pagerSettled();
    void applyColours();

    // The picture the viewer was opened at is shown once the pager has its width.
    bool m_openedAtSelection = false;
    PictureZoom *m_zoom = nullptr;
};

BRISMA_STORYBOARD_SCREEN(main, FullMediaPreviewViewController)
