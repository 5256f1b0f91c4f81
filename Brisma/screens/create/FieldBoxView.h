#pragma once

#include <QWidget>

// A rounded input-like box in the theme's field colour with a hairline edge, painted from the
// named colours at paint time so that it follows a theme change without restyling.
class FieldBoxView : public QWidget
{
    Q_OBJECT

public:
    explicit FieldBoxView(QWidget *parent = nullptr, double cornerRadius = 12.0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
};
