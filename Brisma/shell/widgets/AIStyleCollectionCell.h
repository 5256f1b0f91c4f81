#pragma once

#include "core/model/StyleDataModel.h"

#include <QWidget>
#include <memory>

class QLabel;
class TileImageView;
class TilePicture;

// A style tile: the style's picture, or for the "None" style its icon and title, in a rounded
// container that is outlined while the style is the chosen one. The style picker uses the same
// tile, and the result screens show a result picture in it.
class AIStyleCollectionCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr double containerCornerRadius = 10.0;
    static constexpr int selectedBorderWidth = 2;

    explicit AIStyleCollectionCell(QWidget *parent = nullptr);
    ~AIStyleCollectionCell() override;

    QWidget *mainContainerView = nullptr;
    QLabel *noneIconView = nullptr;
    TileImageView *styleImageView = nullptr;
    QLabel *titleLabel = nullptr;
    bool isStyleSelected = false;

    // Shows a style: "None" as its icon and title, any other style as its picture.
    void configure(const StyleDataModel &style, bool selected);
    // The outline that goes with `isStyleSelected` (and with the "None" style, which keeps a
    // quiet outline of its own while not chosen).
    void applySelectedLook();
    // Shows one picture of a result, whole and without rounding.
    void configureForResultImage(const QString &url);

    bool showsNoneStyle() const { return m_isNoneStyle; }
    QString pictureAddress() const;
    bool isShowingPlaceholder() const;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showPicture(const QString &url);

    QWidget *m_borderView = nullptr; // drawn over the picture, as a layer border is
    bool m_isNoneStyle = false;
    bool m_roundedContainer = true;
    std::unique_ptr<TilePicture> m_picture;
};
