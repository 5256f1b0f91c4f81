#pragma once

#include "platform/WeakDelegate.h"
#include "screens/create/CustomAspectRatioDelegate.h"
#include "screens/create/SliderStepper.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;
class TrackSlider;

// The custom-size sheet: laid over the whole create screen, a frosted card slides up with two
// sliders for the width and the height (512 to 1024 pixels in steps of 64) and a preview of the
// proportions. Every new step is reported at once; "Done" only closes the sheet.
class CustomAspectRatioView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sheetHeight = 540;
    static constexpr int sheetMargin = 12;
    static constexpr double shownBottom = 30.0;
    static constexpr double hiddenBottom = -630.0;
    static constexpr int stepCount = 8;
    static constexpr int minimumPixels = 512;
    static constexpr int pixelsPerStep = 64;

    // Pixels for a slider step, and the step that shows a pixel size.
    static int pixels(int step) { return minimumPixels + pixelsPerStep * step; }
    static double step(double pixels) { return (pixels - minimumPixels) / pixelsPerStep; }
    // The largest rectangle of the aspect's proportion centred in bounds.
    static QRectF aspectFitRect(const QSizeF &aspect, const QRectF &bounds);

    // Lays a new sheet over `screen` with `delegate`, starting from `currentSize`, and slides it in.
    static CustomAspectRatioView *present(
        QWidget *screen, CustomAspectRatioDelegate *delegate, const QSizeF &currentSize);

    explicit CustomAspectRatioView(QWidget *parent = nullptr);

    WeakDelegate<CustomAspectRatioDelegate> delegate;

    QWidget *tintBackgroundView = nullptr;
    QWidget *blurBgContainerView = nullptr;
    // Distance of the sheet's bottom edge above the screen's bottom edge.
    double blurViewBottomConstraint = hiddenBottom;
    QLabel *titleLabel = nullptr;
    QPushButton *doneButton = nullptr;
    QWidget *aspectSizeContainerView = nullptr;
    QWidget *aspectSizeView = nullptr;
    QLabel *aspectSizeLabel = nullptr;
    QLabel *widthTitleLabel = nullptr;
    QLabel *widthValueLabel = nullptr;
    TrackSlider *widthValueSlider = nullptr;
    QLabel *heightTitleLabel = nullptr;
    QLabel *heightValueLabel = nullptr;
    TrackSlider *heightValueSlider = nullptr;

    // The size the sheet opened with.
    QSizeF lastAspectSize {512, 512};
    // The size the two sliders stand for.
    QSize currentSize() const;

    // Puts the sliders, labels and preview on a size.
    void setLastAspectSize(const QSizeF &size);
    void sliderValueChanged(TrackSlider *slider, double value);
    void doneButtonAction();
    // The tick marks on both sliders (drawn 0.1 s after the sheet loads).
    void placeTickMarks();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildSheet();
    void slideIn();
    void layoutSheet();
    QRect sheetRect() const;
    void showLabels();
    void placePreview(bool animated);
    void applyLook();

    SliderStepper m_widthStepper {512};
    SliderStepper m_heightStepper {512};
    bool m_closing = false;
    QPointer<QVariantAnimation> m_previewAnimation;
    QPointer<QVariantAnimation> m_sheetAnimation;
};
