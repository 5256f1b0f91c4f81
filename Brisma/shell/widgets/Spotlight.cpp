/*
 * Lights one widget by laying a dimming overlay with a hole over its container. show() measures
 * the target, then tags and fades in the overlay; remove() finds it again by that tag, so no
 * pointer has to be kept. Both fades run through fade(), which can also delete the overlay at its
 * end.
 */
#include "shell/widgets/Spotlight.h"

#include "platform/Diagnostics.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/ViewTag.h"

#include <QPainter>
#include <QPainterPath>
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
        // Clicks pass through the whole overlay, the dimmed part as well as the hole.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The size is taken once, here, just as the hole is measured once in show().
        setGeometry(container->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainterPath shape;
        // With odd-even filling, a point in the hole lies inside both shapes and stays unpainted,
        // while a point only in the outer rectangle is dimmed.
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

// Starts from the current alpha, so a fade that interrupts another does not jump: from 0.4 to 0,
// half progress gives 0.2.
void fade(QWidget *view, double to, double seconds, bool removeAtEnd)
{
    const double from = ViewAlpha::alpha(view);
    ViewAnimation::animate(
        view, seconds,
        [view, from, to](double progress) { ViewAlpha::setAlpha(view, from + (to - from) * progress); },
        [view, removeAtEnd] {
            if (removeAtEnd)
                view->deleteLater();
        });
}

} // namespace

QWidget *Spotlight::show(QWidget *target, double cornerRadius, QWidget *container)
{
    // mapTo() needs the container to be an ancestor of the target. isAncestorOf() is also false
    // when the two are the same widget.
    if (!target || !container || !container->isAncestorOf(target))
        return nullptr;
    const QRectF frameWithSuper(target->mapTo(container, QPoint()), target->size());
    qCDebug(lcDiagnostics) << "frameWithSuper " << frameWithSuper;
    auto *overlay = new SpotlightOverlay(container, frameWithSuper, cornerRadius);
    ViewTag::setTag(overlay, overlayTag);
    // Made transparent before it is shown, so the full dimming does not flash up ahead of the
    // fade.
    ViewAlpha::setAlpha(overlay, 0.0);
    overlay->show();
    overlay->raise();
    fade(overlay, 1.0, 0.2, false);
    // The container owns the overlay as its parent; the returned pointer goes stale once remove()
    // has faded it out and it is deleted.
    return overlay;
}

void Spotlight::remove(QWidget *container)
{
    QWidget *overlay = ViewTag::firstChildWithTag(container, overlayTag);
    if (!overlay)
        return;
    ViewTag::setTag(overlay, 0); // a second remove finds the next overlay, not this fading one
    fade(overlay, 0.0, 0.3, true); // from wherever a fade-in has got to
}
