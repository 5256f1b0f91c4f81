/*
 * Moves a content widget beneath a fixed viewport and reports each change of its offset. The
 * offset is written only in applyOffset, which moves the child, calls the subclass hook, emits the
 * signal and then tells the delegate. A drag arrives as beginDrag, dragBy and endDrag, and the
 * last two do nothing unless a drag is open. endDrag picks a resting place and animateTo carries
 * the content there, while the wheel either applies a clamped offset at once or, with paging on,
 * goes through beginDrag and endDrag.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/ScrollGestureRouter.h"
#include "platform/ui/ViewAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr double indicatorThickness = 3.0;
constexpr double momentumTime = 0.325; // how far momentum carries: velocity × this
// Points per second; a faster release picks the page by direction, a slower one takes the nearest.
constexpr double pagingVelocity = 250.0;

} // namespace

// The thin bars that show where the content is while it moves.
class ScrollIndicatorOverlay : public QWidget
{
public:
    explicit ScrollIndicatorOverlay(ScrollView *scrollView)
        : QWidget(scrollView)
        , m_scrollView(scrollView)
    {
        // The overlay covers the whole view, so without this it would take the presses meant for
        // the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double alpha = m_scrollView->m_indicatorAlpha;
        if (alpha <= 0.0 || !m_scrollView->m_showIndicators)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color(255, 255, 255, static_cast<int>(110 * alpha));
        const QSize content = m_scrollView->m_contentSize;
        const QPointF offset = m_scrollView->m_offset;
        if (content.height() > height()) {
            // The bar's length is the visible share of the content, but at least 24. A view 400
            // high over content 1600 high gets a bar of 100 with 296 to travel; at offset 600 of
            // 1200 the share is 0.5 and the bar starts at 2 + 148 = 150.
            const double length = std::max(24.0, height() * double(height()) / content.height());
            const double travel = height() - length - 4;
            // The offset can lie outside the content during a drag or when set in code; clamping
            // stops the bar at the end of its track.
            const double share = std::clamp(offset.y() / std::max(1, content.height() - height()), 0.0, 1.0);
            QPainterPath bar;
            bar.addRoundedRect(
                QRectF(width() - indicatorThickness - 2, 2 + travel * share, indicatorThickness, length), 1.5,
                1.5);
            painter.fillPath(bar, color);
        }
        if (content.width() > width()) {
            const double length = std::max(24.0, width() * double(width()) / content.width());
            const double travel = width() - length - 4;
            const double share = std::clamp(offset.x() / std::max(1, content.width() - width()), 0.0, 1.0);
            QPainterPath bar;
            bar.addRoundedRect(
                QRectF(2 + travel * share, height() - indicatorThickness - 2, length, indicatorThickness),
                1.5, 1.5);
            painter.fillPath(bar, color);
        }
    }

private:
    ScrollView *m_scrollView;
};

ScrollView::ScrollView(QWidget *parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
    , m_indicators(new ScrollIndicatorOverlay(this))
    , m_indicatorTimer(new QTimer(this))
{
    ScrollGestureRouter::ensureInstalled();
    m_content->setObjectName(QStringLiteral("scrollContent"));
    AccessibleMarks::markDecorative(m_indicators);
    // Each showIndicators call restarts this timer, so the fade begins 600 ms after the latest
    // movement rather than the first.
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(600);
    connect(m_indicatorTimer, &QTimer::timeout, this, [this] {
        ViewAnimation::animate(this, 0.3, [this](double p) {
            m_indicatorAlpha = 1.0 - p;
            m_indicators->update();
        });
    });
}

ScrollView::~ScrollView()
{
    // The animation's steps write to this view's members, so it is stopped before they are
    // destroyed.
    if (m_animation)
        m_animation->stop();
}

void ScrollView::setContentSize(const QSize &size)
{
    // The offset is not touched here, so shrinking the content can leave it past
    // maximumContentOffset until a later movement.
    m_contentSize = size;
    m_content->resize(size);
    m_indicators->update();
}

QPointF ScrollView::maximumContentOffset() const
{
    // The floor of 0 also keeps the range valid for std::clamp, which needs its upper bound to be
    // no less than its lower one.
    return {double(std::max(0, m_contentSize.width() - width())),
        double(std::max(0, m_contentSize.height() - height()))};
}

bool ScrollView::canScrollHorizontally() const
{
    return m_contentSize.width() > width();
}

bool ScrollView::canScrollVertically() const
{
    // A vertical list can always be pulled a little, as on the phone, so drags inside it stay in it.
    return m_contentSize.height() > height();
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF maximum = maximumContentOffset();
    return {std::clamp(offset.x(), 0.0, maximum.x()), std::clamp(offset.y(), 0.0, maximum.y())};
}

void ScrollView::applyOffset(const QPointF &offset)
{
    // Stored first, so that the hook, the slots and the delegate all read the new value. The
    // fraction is kept here and only the widget's position is rounded: an offset of 10.6 puts the
    // content at -11, and small steps still add up.
    m_offset = offset;
    m_content->move(-static_cast<int>(std::lround(offset.x())), -static_cast<int>(std::lround(offset.y())));
    didScroll();
    Q_EMIT contentOffsetChanged(offset);
    if (auto *delegate = m_scrollDelegate.get())
        delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    // A running animation would overwrite the new offset at its next step.
    if (m_animation)
        m_animation->stop();
    m_decelerating = false;
    if (!animated) {
        applyOffset(offset);
        return;
    }
    animateTo(offset, 0.3, false);
}

void ScrollView::animateTo(const QPointF &target, double duration, bool fromDrag)
{
    // Each step is worked out from this fixed start, not from the current offset: from 100 to 300,
    // a progress of 0.25 gives 150.
    const QPointF start = m_offset;
    m_decelerating = fromDrag;
    if (fromDrag)
        showIndicators();
    m_animation = ViewAnimation::animate(
        this, duration,
        [this, start, target](double p) {
            applyOffset(start + (target - start) * p);
            if (m_decelerating)
                showIndicators();
        },
        [this, fromDrag] {
            // Cleared before the delegate is called, so that isDecelerating already answers false
            // there.
            m_decelerating = false;
            auto *delegate = m_scrollDelegate.get();
            if (!delegate)
                return;
            if (fromDrag)
                delegate->scrollViewDidEndDecelerating(this);
            else
                delegate->scrollViewDidEndScrollingAnimation(this);
        },
        QEasingCurve::OutCubic);
}

void ScrollView::beginDrag()
{
    if (m_animation)
        m_animation->stop();
    m_decelerating = false;
    m_dragging = true;
    if (auto *delegate = m_scrollDelegate.get())
        delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::dragBy(const QPointF &delta)
{
    if (!m_dragging)
        return;
    QPointF next = m_offset;
    const QPointF maximum = maximumContentOffset();
    // The change is the pointer's movement, so it is subtracted. With an upper end of 500, a value
    // of 498 and a change of -10 would reach 508, so it moves only to 503. Moving back is at full
    // speed even from beyond the end: 520 with a change of 10 gives 510.
    const auto follow = [](double value, double change, double upper) {
        const double moved = value - change;
        // Past either end the content follows the pointer at half speed.
        if ((moved < 0 && change > 0) || (moved > upper && change < 0))
            return value - change * 0.5;
        return moved;
    };
    if (canScrollHorizontally())
        next.setX(follow(m_offset.x(), delta.x(), maximum.x()));
    if (canScrollVertically())
        next.setY(follow(m_offset.y(), delta.y(), maximum.y()));
    applyOffset(next);
    showIndicators();
}

void ScrollView::endDrag(const QPointF &velocity)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    QPointF target;
    // The size checks keep page from dividing by zero; a view without an area takes the momentum
    // branch.
    if (m_paging && width() > 0 && height() > 0) {
        // With pages 400 wide and an offset of 500 the position is 1.25: a slow release rounds to
        // page 1, a speed of -600 goes up to page 2 at 800, and a speed of 600 goes down to page 1
        // at 400. The clamp matters when the last page is narrower than the view.
        const auto page = [](double offset, double size, double speed, double upper) {
            const double position = offset / size;
            double chosen = std::round(position);
            if (speed < -pagingVelocity)
                chosen = std::ceil(position);
            else if (speed > pagingVelocity)
                chosen = std::floor(position);
            return std::clamp(chosen * size, 0.0, upper);
        };
        const QPointF maximum = maximumContentOffset();
        target = QPointF(
            canScrollHorizontally() ? page(m_offset.x(), width(), velocity.x(), maximum.x()) : m_offset.x(),
            canScrollVertically() ? page(m_offset.y(), height(), velocity.y(), maximum.y()) : m_offset.y());
        target = clamped(target);
    } else {
        // The content follows the pointer, so the offset runs against the velocity: from 200, a
        // release at -1000 aims for 200 + 325 = 525 before clamping.
        target = clamped(m_offset - velocity * momentumTime);
    }
    // Under half a point on both axes no animation is worth starting; the delegate hears false and
    // the small rest is applied directly.
    const bool moves
        = std::abs(target.x() - m_offset.x()) >= 0.5 || std::abs(target.y() - m_offset.y()) >= 0.5;
    if (auto *delegate = m_scrollDelegate.get())
        delegate->scrollViewDidEndDragging(this, moves);
    if (!moves) {
        if (target != m_offset)
            applyOffset(target);
        return;
    }
    const double distance = std::hypot(target.x() - m_offset.x(), target.y() - m_offset.y());
    // Free movement lasts longer the farther it goes, within bounds: 600 points take 0.5 s, 100
    // points the minimum of 0.25 s.
    animateTo(target, m_paging ? 0.3 : std::clamp(distance / 1200.0, 0.25, 0.8), true);
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    // Pixel deltas are used where the device gives them; otherwise the usual 120 angle units of a
    // notch become 60 points.
    QPointF delta
        = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 2.0 : QPointF(event->pixelDelta());
    // A plain vertical wheel thus moves a view that scrolls only sideways.
    if (!canScrollVertically() && canScrollHorizontally() && qFuzzyIsNull(delta.x()))
        delta = QPointF(delta.y(), 0);
    if (!canScrollHorizontally())
        delta.setX(0);
    if (!canScrollVertically())
        delta.setY(0);
    // Ignoring the event lets Qt offer it to the parent, so an outer scroll view can use it.
    if (delta.isNull()) {
        event->ignore();
        return;
    }
    if (m_paging) {
        // A wheel notch turns one page, as a swipe would.
        if (m_animation && m_animation->state() == QAbstractAnimation::Running) {
            // The event is used up while an animation runs, so neither this view nor a parent
            // starts another movement.
            event->accept();
            return;
        }
        const QPointF velocity(delta.x() > 0 ? 1000 : (delta.x() < 0 ? -1000 : 0),
            delta.y() > 0 ? 1000 : (delta.y() < 0 ? -1000 : 0));
        const QPointF before = m_offset;
        beginDrag();
        endDrag(velocity);
        event->setAccepted(m_offset != before || m_decelerating);
        return;
    }
    const QPointF target = clamped(m_offset - delta);
    // At the end of the content the wheel is passed on to the parent too.
    if (target == m_offset) {
        event->ignore();
        return;
    }
    if (m_animation)
        m_animation->stop();
    applyOffset(target);
    showIndicators();
    event->accept();
}

void ScrollView::showIndicators()
{
    m_indicatorAlpha = 1.0;
    // The overlay must stay above its siblings, or the content would cover the bars.
    m_indicators->raise();
    m_indicators->update();
    m_indicatorTimer->start();
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_indicators->setGeometry(rect());
    didResize();
}

void ScrollView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
