#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// A dark frosted view: it shows what lies behind it in the window, blurred and darkened. What is
// behind is captured when the view is shown or resized (and on refresh), not on every frame.
class BlurView : public QWidget
{
    Q_OBJECT

public:
    explicit BlurView(QWidget *parent = nullptr);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Rounds only the top corners (a bar along the bottom edge).
    void setTopCornersOnly(bool topOnly);
    // Captures the backdrop again, now or once things have stopped moving.
    void refresh();
    void refreshSoon();
    // The tint laid over the blur: the phone's dark tint, or (for a frost that follows the theme)
    // the view's palette Window colour, which a screen binds to a named colour.
    bool tintsFromPalette() const { return m_tintFromPalette; }
    void setTintFromPalette(bool fromPalette);
    // A colour laid over the tint (a highlight of the view holding the blur); clear by default.
    void setOverlayColor(const QColor &colour);

    // Replaces the view's blur views by one at its back that covers it and follows its size,
    // with the given alpha and corner radius; it takes no touches.
    static BlurView *addBlurBackground(QWidget *view, double alpha, double cornerRadius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void scheduleRefresh();
    QImage captureBackdrop() const;

    double m_alpha = 1.0;
    double m_cornerRadius = 0.0;
    QImage m_backdrop;
    bool m_refreshScheduled = false;
    bool m_tintFromPalette = false;
    bool m_topCornersOnly = false;
    QColor m_overlay = Qt::transparent;
    QTimer *m_settle = nullptr;
};
