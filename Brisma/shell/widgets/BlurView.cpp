#include "shell/widgets/BlurView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// The dark tint the phone's dark blur lays over what it blurs.
const QColor darkTint(18, 18, 22, 178);
constexpr int settleMs = 120; // after the last move of a sliding sheet
constexpr int blurFactor = 8; // shrinking by this much and back spreads each point over ~8 points

QImage blurred(const QImage &image)
{
    if (image.isNull())
        return image;
    const QSize small(std::max(1, image.width() / blurFactor), std::max(1, image.height() / blurFactor));
    const QImage shrunk
        = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .scaled(small / 2 + QSize(1, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return shrunk.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

BlurView::BlurView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BlurView::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void BlurView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void BlurView::setTintFromPalette(bool fromPalette)
{
    m_tintFromPalette = fromPalette;
    update();
}

void BlurView::setTopCornersOnly(bool topOnly)
{
    m_topCornersOnly = topOnly;
    update();
}

void BlurView::setOverlayColor(const QColor &colour)
{
    m_overlay = colour;
    update();
}

void BlurView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_tintFromPalette)
        update();
}

void BlurView::refresh()
{
    m_backdrop = blurred(captureBackdrop());
    update();
}

QImage BlurView::captureBackdrop() const
{
    // Paints, into an image of this view's size, everything the window shows behind this view:
    // each ancestor's own painting and, at every level, the siblings stacked below the path.
    QList<QWidget *> path;
    for (QWidget *widget = const_cast<BlurView *>(this); widget; widget = widget->parentWidget()) {
        path.prepend(widget);
        if (widget->isWindow())
            break;
    }
    if (path.size() < 2 || size().isEmpty())
        return {};

    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int level = 0; level + 1 < path.size(); ++level) {
        QWidget *ancestor = path.at(level);
        QWidget *next = path.at(level + 1);
        const QPoint offset = -mapTo(ancestor, QPoint());
        // Only the window and views that fill their background paint one: forcing it on the
        // others would cover what lies behind them.
        ancestor->render(&painter, offset, QRegion(),
            ancestor->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *child : ancestor->children()) {
            if (child == next)
                break; // the rest are stacked above
            auto *sibling = qobject_cast<QWidget *>(child);
            if (!sibling || !sibling->isVisible() || sibling->isWindow())
                continue;
            sibling->render(&painter, offset + sibling->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
    return image;
}

void BlurView::refreshSoon()
{
    if (!m_settle) {
        m_settle = new QTimer(this);
        m_settle->setSingleShot(true);
        m_settle->setInterval(settleMs);
        connect(m_settle, &QTimer::timeout, this, &BlurView::scheduleRefresh);
    }
    m_settle->start();
}

void BlurView::scheduleRefresh()
{
    // Rendering other widgets is not allowed while painting, so the capture waits for the event loop.
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        if (isVisible())
            refresh();
    });
}

void BlurView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_topCornersOnly) // square off the lower half
        shape.addRect(QRectF(rect()).adjusted(0, height() / 2.0, 0, 0));
    shape.setFillRule(Qt::WindingFill);
    shape = shape.simplified();
    painter.setClipPath(shape);
    if (!m_backdrop.isNull())
        painter.drawImage(rect(), m_backdrop);
    painter.fillPath(shape, m_tintFromPalette ? palette().color(QPalette::Window) : darkTint);
    if (m_overlay.alpha() > 0) {
        painter.setOpacity(1.0);
        painter.fillPath(shape, m_overlay);
    }
}

void BlurView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scheduleRefresh();
    // A sheet sliding in moves the view over what lies behind it: capture again once it rests.
    for (QWidget *ancestor = parentWidget(); ancestor && !ancestor->isWindow();
         ancestor = ancestor->parentWidget())
        ancestor->installEventFilter(this);
}

void BlurView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleRefresh();
}

bool BlurView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (event->type() == QEvent::Move && isVisible())
        refreshSoon();
    return QWidget::eventFilter(watched, event);
}

BlurView *BlurView::addBlurBackground(QWidget *view, double alpha, double cornerRadius)
{
    if (!view)
        return nullptr;
    for (BlurView *old : view->findChildren<BlurView *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *blur = new BlurView(view);
    blur->setAlpha(alpha);
    blur->setCornerRadius(cornerRadius);
    blur->setGeometry(view->rect());
    view->installEventFilter(blur);
    blur->lower();
    blur->show();
    return blur;
}
