#pragma once

#include <QColor>
#include <QWidget>

// A plain container with a rounded, filled background: the cards of alerts and sheets.
class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedPanel(const QColor &fill, double radius, QWidget *parent = nullptr);

    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }
    void setRadius(double radius);
    // The height its layout needs at a width, whether or not the layout wraps text.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    double m_radius;
};
