#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class CustomThumbView;
class QLabel;
class QVariantAnimation;

// The application's on/off switch: a rounded track in the on or off colour with a thumb that
// springs from side to side. It toggles as soon as a touch begins and sends valueChanged once the
// thumb has arrived. Every property can be set at any time; the layout follows each change.
class CustomSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY valueChanged)

public:
    static QColor defaultOnTintColor();

    explicit CustomSwitch(QWidget *parent = nullptr);
    ~CustomSwitch() override;

    bool isOn() const { return m_isOn; }
    // Sets the state at once, without animation and without valueChanged.
    void setIsOn(bool on);

    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    double padding() const { return m_padding; }
    void setPadding(double padding);
    QColor onTintColor() const { return m_onTintColor; }
    void setOnTintColor(const QColor &colour);
    QColor offTintColor() const { return m_offTintColor; }
    void setOffTintColor(const QColor &colour);
    // Fractions of the height (track) and of the thumb's height (thumb).
    double cornerRadius() const { return m_privateCornerRadius; }
    void setCornerRadius(double fraction);
    double thumbCornerRadius() const { return m_privateThumbCornerRadius; }
    void setThumbCornerRadius(double fraction);
    QColor thumbTintColor() const { return m_thumbTintColor; }
    void setThumbTintColor(const QColor &colour);
    // Empty: two points less than the height, square.
    QSizeF thumbSize() const { return m_thumbSize; }
    void setThumbSize(const QSizeF &size);
    QImage thumbImage() const { return m_thumbImage; }
    // The thumb shows it scaled to fill, keeping its aspect; setThumbImageAspectFit fits it instead.
    void setThumbImage(const QImage &image);
    void setThumbImageAspectFit(bool fit);
    QImage onImage() const { return m_onImage; }
    void setOnImage(const QImage &image);
    QImage offImage() const { return m_offImage; }
    void setOffImage(const QImage &image);
    QColor thumbShadowColor() const { return m_thumbShadowColor; }
    void setThumbShadowColor(const QColor &colour);
    QPointF thumbShadowOffset() const { return m_thumbShadowOffset; }
    void setThumbShadowOffset(const QPointF &offset);
    double thumbShaddowRadius() const { return m_thumbShaddowRadius; }
    void setThumbShaddowRadius(double radius);
    double thumbShaddowOppacity() const { return m_thumbShaddowOppacity; }
    void setThumbShaddowOppacity(double opacity);
    bool areLabelsShown() const { return m_areLabelsShown; }
    void setAreLabelsShown(bool shown);

    QLabel *labelOn() const { return m_labelOn; }
    QLabel *labelOff() const { return m_labelOff; }
    CustomThumbView *thumbView() const { return m_thumbView; }
    // Where the on and off images are shown, centred on the thumb's two positions.
    QRectF onImageViewFrame() const;
    QRectF offImageViewFrame() const;
    double onImageAlpha() const { return m_onImageAlpha; }
    double offImageAlpha() const { return m_offImageAlpha; }

    // Thumb positions and the track colour, as the last layout pass computed them.
    QPointF onPoint() const { return m_onPoint; }
    QPointF offPoint() const { return m_offPoint; }
    QSizeF effectiveThumbSize() const;
    QColor trackColor() const { return m_trackColor; }
    bool isAnimating() const { return m_isAnimating; }

    QSize sizeHint() const override { return {51, 31}; }
    // As a tap: the thumb springs across and valueChanged follows when it arrives.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    // Sent after each toggle animation ends.
    void valueChanged(bool isOn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Space or Enter turns a switch reached with Tab.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutSubviews();
    void placeThumb(const QPointF &origin);
    void applyThumbShadow();
    // Tells assistive technology that the switch turned.
    void announceState();

    bool m_isOn = true;
    double m_animationDuration = 0.5;
    double m_padding = 1.0;
    QColor m_onTintColor;
    QColor m_offTintColor = Qt::black;
    double m_privateCornerRadius = 0.5;
    QColor m_thumbTintColor = Qt::white;
    double m_privateThumbCornerRadius = 0.5;
    QSizeF m_thumbSize;
    QImage m_thumbImage;
    QImage m_onImage;
    QImage m_offImage;
    QColor m_thumbShadowColor = Qt::black;
    QPointF m_thumbShadowOffset {0.75, 2.0};
    double m_thumbShaddowRadius = 1.5;
    double m_thumbShaddowOppacity = 0.4;
    bool m_areLabelsShown = false;

    QLabel *m_labelOff;
    QLabel *m_labelOn;
    CustomThumbView *m_thumbView;
    QPointF m_onPoint;
    QPointF m_offPoint;
    QPointF m_thumbOrigin;
    QColor m_trackColor;
    double m_onImageAlpha = 0.0;
    double m_offImageAlpha = 0.0;
    bool m_isAnimating = false;
    QPointer<QVariantAnimation> m_animation;
};
