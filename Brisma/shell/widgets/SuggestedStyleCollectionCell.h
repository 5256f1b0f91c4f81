#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class TileImageView;
class TilePicture;

// An idea tile: a picture with a soft shadow at its foot, an optional line of text and a "try"
// button. The create screen's ideas grid shows only the picture; the projects and ideas screens
// use the text and the button too.
class SuggestedStyleCollectionCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr double loadedCornerRadius = 2.0;

    explicit SuggestedStyleCollectionCell(QWidget *parent = nullptr);
    ~SuggestedStyleCollectionCell() override;

    TileImageView *bgImageView = nullptr;
    QWidget *shadowImageView = nullptr;
    QLabel *styleTextLabel = nullptr;
    QPushButton *tryButton = nullptr;
    int tryButtonWidthConstraint = 64;

    // With isURL the text is an address, loaded with the placeholder picture meanwhile (nothing
    // happens when it is no valid address); otherwise it names a picture of the image assets.
    // Then the tile takes the corner radius.
    void setPicture(const QString &text, bool isURL, double cornerRadius);

    // The tile's own corner radius (picture, shadow and clipping).
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_cornerRadius; }
    QString pictureAddress() const;
    bool isShowingPlaceholder() const;
    // Back to the placeholder, as a recycled tile must be.
    void showPlaceholder();

    // Shows the picture alone, without text, shadow or try button.
    void setPictureOnly(bool pictureOnly);

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Enter or Space opens the tile, as a tap does.
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    double m_cornerRadius = loadedCornerRadius;
    std::unique_ptr<TilePicture> m_picture;
    bool m_pictureOnly = false;
};
