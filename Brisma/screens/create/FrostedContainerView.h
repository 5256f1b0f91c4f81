#pragma once

#include <QColor>
#include <QWidget>

class BlurView;

// A rounded, frosted container: a blur of what lies behind it under a translucent tint of the
// theme's sheet colour, a hairline edge, and over it an optional background colour (clear by
// default) that screens change to mark the container (selected, spotlighted).
class FrostedContainerView : public QWidget
{
    Q_OBJECT

public:
    explicit FrostedContainerView(QWidget *parent = nullptr, double cornerRadius = 15.0);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &colour);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Without frost only the background colour is painted.
    bool isFrosted() const { return m_frosted; }
    void setFrosted(bool frosted);
    // What lies behind changed (the content under it scrolled): blur it again once it rests.
    void backdropChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    BlurView *m_blur;
    QColor m_background = Qt::transparent;
    double m_cornerRadius;
    bool m_frosted = true;
};
