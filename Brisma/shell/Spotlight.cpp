/*
 * Dims a container except for a rounded hole over one target widget. show lays a tagged overlay
 * across the container and fades it in; remove finds an overlay by that tag, fades it out and lets
 * it delete itself. The tag is the only link between the two calls, so no pointer has to be kept.
 * Calling show twice stacks two overlays, and each remove takes away one.
 */
#include "shell/Spotlight.h"

#include "platform/Diagnostics.h"
#include "shell/AppColor.h"
#include "shell/ViewTag.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

class SpotlightOverlay : public QWidget
{
public:
    SpotlightOverlay(QWidget *container, const QRectF &hole, double cornerRadius)
        : QWidget(container)
        , m_hole(hole)
        , m_cornerRadius(cornerRadius)
    {
        // Clicks pass through to the widgets below, outside the hole as well as inside it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(container->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainterPath shape;
        // With this rule a point inside both shapes is left unpainted, so the rounded rectangle
        // becomes a hole in the dimmed area.
        shape.setFillRule(Qt::OddEvenFill);
        shape.addRect(QRectF(rect()));
        shape.addRoundedRect(m_hole, m_cornerRadius, m_cornerRadius);
        QColor dim = AppColor::color(AppColor::appBackground, this);
        dim.setAlphaF(0.5f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, dim);
    }

private:
    QRectF m_hole;
    double m_cornerRadius;
};

// A negative `from` starts at the current opacity.
void fade(QWidget *view, double from, double to, double seconds, bool removeAtEnd)
{
    // An effect left by an earlier fade is reused, so its current opacity can serve as the
    // starting point.
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(opacity);
    }
    if (from >= 0.0)
        opacity->setOpacity(from);
    auto *animation = new QPropertyAnimation(opacity, "opacity", view);
    animation->setDuration(static_cast<int>(seconds * 1000));
    // Read after the optional reset above: with a negative from and a fade-in halfway at 0.5, the
    // fade-out runs from 0.5 to 0.
    animation->setStartValue(opacity->opacity());
    animation->setEndValue(to);
    if (removeAtEnd)
        QObject::connect(animation, &QPropertyAnimation::finished, view, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QWidget *Spotlight::show(QWidget *target, double cornerRadius, QWidget *container)
{
    if (!target || !container)
        return nullptr;
    // The container must be an ancestor of the target, as mapTo requires. The overlay fills the
    // container from its origin, so these coordinates hold in the overlay too.
    const QRectF frameWithSuper(target->mapTo(container, QPoint()), target->size());
    qCDebug(lcDiagnostics) << "frameWithSuper " << frameWithSuper;
    auto *overlay = new SpotlightOverlay(container, frameWithSuper, cornerRadius);
    ViewTag::setTag(overlay, overlayTag);
    overlay->show();
    overlay->raise();
    fade(overlay, 0.0, 1.0, 0.2, false);
    return overlay;
}

void Spotlight::remove(QWidget *container)
{
    QWidget *overlay = ViewTag::firstChildWithTag(container, overlayTag);
    if (!overlay)
        return;
    ViewTag::setTag(overlay, 0); // a second remove finds the next overlay, not this fading one
    fade(overlay, -1.0, 0.0, 0.3, true); // from wherever a fade-in has got to
}
