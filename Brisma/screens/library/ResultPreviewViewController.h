/*
 * Declares a screen for one picture, with slots for going back, saving and sharing. The outcome of
 * a save comes in separately, through imageDidFinishSaving(), as an optional error text. The four
 * widget pointers start out null, so code that reaches for them has to wait until they have been
 * set.
 */
#pragma once

#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

#include <optional>

class QPushButton;
class QToolButton;
class ResultImageTile;

// A single picture with save and share buttons. No screen of the application opens it.
class ResultPreviewViewController : public ViewController
{
    Q_OBJECT

public:
    explicit ResultPreviewViewController(QWidget *keeper = nullptr);

    QToolButton *backButton = nullptr;
    ResultImageTile *styleOutputImageView = nullptr;
    QPushButton *saveMediaButton = nullptr;
    QPushButton *shareMediaButton = nullptr;

public Q_SLOTS:
    void backButtonAction();
    void saveMediaInGalleryAction();
    void shareMediaOptionAction();

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;
    void paintEvent(QPaintEvent *event) override;

private:
    // image:didFinishSavingWithError:contextInfo:
    void imageDidFinishSaving(const std::optional<QString> &error);
    void applyColours();
};

BRISMA_STORYBOARD_SCREEN(main, ResultPreviewViewController)
