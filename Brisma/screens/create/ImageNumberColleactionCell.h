#pragma once

#include "core/model/NumberOfOutputImages.h"

#include <QAbstractButton>

class QLabel;
class TemplateImageView;

// One choice of the number-of-images picker: a rounded tile with the count's picture and its
// text. The current choice is tinted "appBlueColor" and outlined; the others are tinted
// "appGrayBackground" without an outline.
class ImageNumberColleactionCell : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double cornerRadius = 5.0;

    explicit ImageNumberColleactionCell(QWidget *parent = nullptr);

    QWidget *borderView = nullptr;
    TemplateImageView *bgIconImageView = nullptr;
    QLabel *titleCountLabel = nullptr;

    void configure(NumberOfOutputImages count, bool isCurrent);
    NumberOfOutputImages count() const { return m_count; }
    bool isCurrent() const { return m_isCurrent; }

    // "1", "2", "4", "8"
    static QString text(NumberOfOutputImages count);
    // "imageCount1" ... "imageCount8"
    static QString imageName(NumberOfOutputImages count);

    QSize sizeHint() const override { return {79, 79}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    NumberOfOutputImages m_count = NumberOfOutputImages::one;
    bool m_isCurrent = false;
};
