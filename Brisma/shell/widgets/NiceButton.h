#pragma once

#include <QAbstractButton>
#include <QColor>

// A text button underlined from its left to its right edge, used for links in running text.
class NiceButton : public QAbstractButton
{
    Q_OBJECT

public:
    static QColor underlineColor();

    explicit NiceButton(QWidget *parent = nullptr);
    explicit NiceButton(const QString &title, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
