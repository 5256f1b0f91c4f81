/*
 * Keeps one ready-tinted image per page and draws them as a centred row that can be tapped to move
 * a page at a time. Changes to the pages or the images go through updateDots, which rebuilds the
 * image list; paintEvent then only pairs that list with the positions from indicatorFrames.
 * Drawing and tapping use the same positions, so what is seen and what is hit agree. The current
 * page is kept between 0 and the last page, and is 0 when there are no pages.
 */
#include "shell/widgets/CustomPageControl.h"

#include "shell/theme/AppColor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double dotDiameter = 8.0;
constexpr double spacing = 9.0;

// SourceIn keeps the image's alpha and replaces its colour, so a shape of any colour comes out in
// the tint with its soft edges intact.
QImage tinted(const QImage &image, const QColor &colour)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

QImage roundDot()
{
    constexpr int scale = 3; // drawn large so it stays round and smooth on dense screens
    QImage dot(int(dotDiameter) * scale, int(dotDiameter) * scale, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(dot.rect());
    painter.end();
    // The ellipse is drawn in plain pixels, 24 by 24, and the ratio is set only afterwards; the
    // dot then counts as 8 by 8 points.
    dot.setDevicePixelRatio(scale);
    return dot;
}

} // namespace

CustomPageControl::CustomPageControl(QWidget *parent)
    : QWidget(parent)
    , m_currentPageIndicatorTintColor(Qt::white)
{
    updateDots();
}

void CustomPageControl::setNumberOfPages(int count)
{
    m_numberOfPages = std::max(0, count);
    // A smaller count can leave the old page past the end: from index 4 of 5 pages, a count of 3
    // gives index 2. No valueChanged is sent for this.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, m_numberOfPages - 1));
    updateGeometry();
    updateDots();
}

void CustomPageControl::setCurrentPage(int page)
{
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    updateDots();
}

void CustomPageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

void CustomPageControl::setCurrentPageImage(const QImage &image)
{
    m_currentPageImage = image;
    updateDots();
}

void CustomPageControl::setOtherPagesImage(const QImage &image)
{
    m_otherPagesImage = image;
    updateGeometry();
    updateDots();
}

void CustomPageControl::setPageIndicatorTintColor(const QColor &colour)
{
    m_pageIndicatorTintColor = colour;
    updateDots();
}

void CustomPageControl::setCurrentPageIndicatorTintColor(const QColor &colour)
{
    m_currentPageIndicatorTintColor = colour;
    update();
}

QColor CustomPageControl::pageIndicatorTintColor() const
{
    // An invalid colour counts as unset, so passing QColor() to the setter brings the theme's
    // colour back.
    if (m_pageIndicatorTintColor.isValid())
        return m_pageIndicatorTintColor;
    QColor colour = AppColor::color(AppColor::appTextPlaceholder, this);
    colour.setAlphaF(0.55f);
    return colour;
}

void CustomPageControl::updateDots()
{
    // Every page shows the other-pages image; the current page is told apart by its tint.
    m_currentPageIndicatorTintColor = AppColor::color(AppColor::appBlueColor, this);
    const QImage shape = m_otherPagesImage.isNull() ? roundDot() : m_otherPagesImage;
    m_indicatorImages.clear();
    for (int page = 0; page < m_numberOfPages; ++page) {
        const QColor tint
            = page == m_currentPage ? m_currentPageIndicatorTintColor : pageIndicatorTintColor();
        QImage image = tinted(shape, tint);
        image.setDevicePixelRatio(shape.devicePixelRatio());
        m_indicatorImages << image;
    }
    update();
}

QSizeF CustomPageControl::indicatorSize() const
{
    if (m_otherPagesImage.isNull())
        return QSizeF(dotDiameter, dotDiameter);
    return m_otherPagesImage.deviceIndependentSize();
}

QList<QRectF> CustomPageControl::indicatorFrames() const
{
    QList<QRectF> frames;
    const QSizeF size = indicatorSize();
    // Three dots take 3 * 8 + 2 * 9 = 42, so in a width of 100 they start at x = 29, 46 and 63.
    const double total = m_numberOfPages * size.width() + std::max(0, m_numberOfPages - 1) * spacing;
    double x = (width() - total) / 2.0;
    const double y = (height() - size.height()) / 2.0;
    for (int page = 0; page < m_numberOfPages; ++page) {
        frames << QRectF(QPointF(x, y), size);
        x += size.width() + spacing;
    }
    return frames;
}

QSize CustomPageControl::sizeHint() const
{
    const QSizeF size = indicatorSize();
    const double total = m_numberOfPages * size.width() + std::max(0, m_numberOfPages - 1) * spacing;
    // Three dots ask for 42 + 32 = 74 by 26, since 8 + 16 = 24 is below the minimum height.
    return QSize(int(std::ceil(total)) + 32, std::max(26, int(std::ceil(size.height())) + 16));
}

void CustomPageControl::paintEvent(QPaintEvent *)
{
    if (m_hidesForSinglePage && m_numberOfPages <= 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<QRectF> frames = indicatorFrames();
    for (int page = 0; page < frames.size() && page < m_indicatorImages.size(); ++page)
        painter.drawImage(frames.at(page), m_indicatorImages.at(page));
}

void CustomPageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_numberOfPages == 0
        || !rect().contains(event->position().toPoint()))
        return;
    const QList<QRectF> frames = indicatorFrames();
    const double currentCentre = frames.at(m_currentPage).center().x();
    // A tap exactly on the centre counts as forward. At either end the clamp gives the same page
    // back and no signal is sent.
    const int page = std::clamp(
        m_currentPage + (event->position().x() < currentCentre ? -1 : 1), 0, m_numberOfPages - 1);
    if (page == m_currentPage)
        return;
    // The page is set before the signal, so a slot that reads currentPage() gets the new one.
    setCurrentPage(page);
    Q_EMIT valueChanged(page);
}

void CustomPageControl::changeEvent(QEvent *event)
{
    // A new theme brings a new "appBlueColor".
    if (event->type() == QEvent::PaletteChange)
        updateDots();
    QWidget::changeEvent(event);
}
