/*
 * Draws small rounded marks on a slider as child widgets. The view tag is the only record of them:
 * place() deletes what marks() finds by that tag, then creates one mark per origin, so repeated
 * calls do not pile up.
 */
#include "screens/create/SliderTickMarks.h"

#include "shell/theme/AppColor.h"
#include "shell/widgets/ViewTag.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

class TickMark : public QWidget
{
public:
    explicit TickMark(QWidget *parent)
        : QWidget(parent)
    {
        // A press on a mark falls through to the slider, so a drag can start there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(SliderTickMarks::markSide, SliderTickMarks::markSide);
        ViewTag::setTag(this, SliderTickMarks::markTag);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::color(AppColor::appBlueColor, this));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

} // namespace

void SliderTickMarks::place(QWidget *slider, const QList<QPointF> &origins)
{
    if (!slider)
        return;
    // marks() returns a list of its own, so deleting children does not disturb this loop.
    for (QWidget *mark : marks(slider))
        delete mark;
    for (const QPointF &origin : origins) {
        auto *mark = new TickMark(slider);
        mark->move(int(std::lround(origin.x())), int(std::lround(origin.y())));
        // A child added to a parent already on screen stays hidden until it is shown.
        mark->show();
    }
}

QList<QWidget *> SliderTickMarks::marks(const QWidget *slider)
{
    QList<QWidget *> found;
    if (!slider)
        return found;
    for (QObject *child : slider->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && ViewTag::tag(widget) == markTag)
            found.append(widget);
    }
    return found;
}
