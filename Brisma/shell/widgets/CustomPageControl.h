#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

// A row of page indicators under a pager. Each page shows otherPagesImage (a round dot when
// there is none); the current page's indicator is tinted with the current-page tint, "appBlueColor"
// once the dots are updated. A tap left or right of the current indicator moves one page that way.
class CustomPageControl : public QWidget
{
    Q_OBJECT

public:
    explicit CustomPageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int count);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    QImage currentPageImage() const { return m_currentPageImage; }
    void setCurrentPageImage(const QImage &image);
    QImage otherPagesImage() const { return m_otherPagesImage; }
    void setOtherPagesImage(const QImage &image);

    // Unset, the other pages take a translucent "appTextPlaceholder", visible in both themes.
    QColor pageIndicatorTintColor() const;
    void setPageIndicatorTintColor(const QColor &colour);
    QColor currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(const QColor &colour);

    // Applies the indicator images and the current-page tint to every page.
    void updateDots();

    // Where each page's indicator is drawn.
    QList<QRectF> indicatorFrames() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user moved to another page by tapping.
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSizeF indicatorSize() const;
    QImage indicatorImage(int page) const;

    int m_numberOfPages = 0;
    int m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    QImage m_currentPageImage;
    QImage m_otherPagesImage;
    QColor m_pageIndicatorTintColor;
    QColor m_currentPageIndicatorTintColor;
    QList<QImage> m_indicatorImages;
};
