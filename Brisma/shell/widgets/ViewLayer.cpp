/*
 * Decorates a plain widget from outside: a ViewLayer hung under the view as a child keeps the
 * settings, and the static calls find or create it, change the settings and apply them again.
 * Rounding uses a widget mask, the shadow a graphics effect, and the border an overlay child that
 * reads its settings from the layer as it paints. Mask and overlay depend on the view's size, so
 * an event filter on the view refreshes them after a resize. Rounding turns clipping on and a
 * shadow turns it off, so the later call decides.
 */
#include "shell/widgets/ViewLayer.h"

#include "shell/theme/AppColor.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace {

QPainterPath cornerPath(const QRectF &rect, ViewLayer::Corners corners, double radius)
{
    QPainterPath path;
    // Capped at half the shorter side so that neighbouring arcs cannot overlap: a 100 by 30
    // rectangle with radius 20 gets 15.
    const double r = std::min({radius, rect.width() / 2.0, rect.height() / 2.0});
    if (r <= 0.0) {
        path.addRect(rect);
        return path;
    }
    // A corner that is not selected gets 0: its arc is empty and the two edges simply meet at a
    // sharp corner.
    const auto rounded = [&](ViewLayer::Corner corner) { return corners.testFlag(corner) ? r : 0.0; };
    const double tl = rounded(ViewLayer::topLeft), tr = rounded(ViewLayer::topRight);
    const double bl = rounded(ViewLayer::bottomLeft), br = rounded(ViewLayer::bottomRight);
    // The outline runs clockwise from the top edge. Qt measures angles counter-clockwise from
    // three o'clock, hence the negative sweeps.
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// Draws the border above the view's children; it never takes touches.
class BorderOverlay : public QWidget
{
public:
    explicit BorderOverlay(QWidget *view, ViewLayer *layer)
        : QWidget(view)
        , m_layer(layer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double width = m_layer->borderWidth();
        // Looked up again at each paint, so a palette change needs no more than an update. An
        // unknown name draws nothing.
        const auto colour = AppColor::named(m_layer->borderColourName(), this);
        if (width <= 0.0 || !colour)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*colour, width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving in by half the width keeps the whole stroke
        // inside the view. With width 4 and radius 10 the path has radius 8, and the stroke's
        // outer edge is back at 10.
        const QRectF inset = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawPath(
            cornerPath(inset, m_layer->corners(), std::max(0.0, m_layer->cornerRadius() - width / 2)));
    }

private:
    ViewLayer *m_layer;
};

} // namespace

ViewLayer::ViewLayer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // The name is what of() searches for; changing it in one place alone would give a view a new
    // layer on each call.
    setObjectName(QStringLiteral("brismaViewLayer"));
    view->installEventFilter(this);
}

ViewLayer *ViewLayer::of(QWidget *view)
{
    if (!view)
        return nullptr;
    // Only direct children count, otherwise a decorated view deeper inside could lend its layer to
    // this one.
    if (auto *layer
        = view->findChild<ViewLayer *>(QStringLiteral("brismaViewLayer"), Qt::FindDirectChildrenOnly))
        return layer;
    return new ViewLayer(view);
}

void ViewLayer::roundCorners(QWidget *view, Corners corners, double radius)
{
    ViewLayer *layer = of(view);
    if (!layer)
        return;
    layer->m_corners = corners;
    layer->m_radius = radius;
    layer->m_masksToBounds = true;
    layer->updateMask();
    // The overlay follows the same corners and radius, so a border set earlier has to be redrawn
    // too.
    layer->updateBorder();
}

void ViewLayer::applyShadow(
    QWidget *view, const QColor &colour, const QPointF &offset, double opacity, double radius)
{
    ViewLayer *layer = of(view);
    if (!layer)
        return;
    auto *shadow = new QGraphicsDropShadowEffect(view);
    QColor shadowColour = colour;
    // Opacity scales the colour's own alpha: alpha 0.5 with opacity 0.4 gives 0.2.
    shadowColour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    shadow->setColor(shadowColour);
    shadow->setOffset(offset);
    shadow->setBlurRadius(radius * 2.0); // a layer's shadow radius is half the blur's spread
    // The view takes ownership and deletes the effect it had before, so repeated calls do not pile
    // up.
    view->setGraphicsEffect(shadow);
    // A mask would cut the shadow off. Corners and radius are kept, so a border stays rounded.
    layer->m_masksToBounds = false;
    layer->updateMask();
}

void ViewLayer::setBorder(QWidget *view, const QString &colourName, double width)
{
    ViewLayer *layer = of(view);
    if (!layer)
        return;
    layer->m_borderColourName = colourName;
    layer->m_borderWidth = width;
    layer->updateBorder();
}

void ViewLayer::updateMask()
{
    if (!m_view)
        return;
    if (!m_masksToBounds || m_radius <= 0.0) {
        m_view->clearMask();
        return;
    }
    // The mask is made of whole pixels, so its edge is not smoothed as the border's is.
    m_view->setMask(
        QRegion(cornerPath(QRectF(m_view->rect()), m_corners, m_radius).toFillPolygon().toPolygon()));
}

void ViewLayer::updateBorder()
{
    if (!m_view)
        return;
    if (m_borderWidth <= 0.0) {
        // The guarded pointer turns null here, so a later border builds a new overlay.
        delete m_borderOverlay;
        return;
    }
    if (!m_borderOverlay)
        m_borderOverlay = new BorderOverlay(m_view, this);
    m_borderOverlay->setGeometry(m_view->rect());
    m_borderOverlay->raise();
    // A child added to a view that is already visible stays hidden until it is shown.
    m_borderOverlay->show();
    // A change of colour or radius alone leaves the geometry as it was and would not repaint by
    // itself.
    m_borderOverlay->update();
}

bool ViewLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
            updateMask();
            updateBorder();
            break;
        case QEvent::ChildAdded:
            // Views added later must stay under the border; raise it once the child is in place.
            if (m_borderOverlay)
                QTimer::singleShot(
                    0, m_borderOverlay.data(), [overlay = m_borderOverlay] { overlay->raise(); });
            break;
        case QEvent::PaletteChange:
            if (m_borderOverlay)
                m_borderOverlay->update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
