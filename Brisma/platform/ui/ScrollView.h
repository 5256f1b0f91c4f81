#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QVariantAnimation>
#include <QWidget>

class QTimer;

// A view larger inside than outside: its content view moves under its bounds by the content
// offset. Dragging with the pointer (with momentum), the wheel and code move it; with paging on it
// comes to rest on whole pages. The offset may be set beyond the content in code (a sheet sliding
// in); the user's movements stay within it.
class ScrollView : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // Children go in here; it is as large as the content size.
    QWidget *contentView() const { return m_content; }

    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize &size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    // The largest offset the user can reach (0 when the content fits).
    QPointF maximumContentOffset() const;

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool enabled) { m_paging = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsScrollIndicators() const { return m_showIndicators; }
    void setShowsScrollIndicators(bool shows) { m_showIndicators = shows; }
    // Whether the user can move the content along an axis.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    ScrollViewDelegate *scrollDelegate() const { return m_scrollDelegate.get(); }
    void setScrollDelegate(ScrollViewDelegate *delegate) { m_scrollDelegate.reset(delegate); }

    // Pointer gestures, routed here by the application-wide gesture router.
    void beginDrag();
    void dragBy(const QPointF &delta);
    void endDrag(const QPointF &velocity); // points per second

Q_SIGNALS:
    void contentOffsetChanged(const QPointF &offset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Called after every change of the offset, before the delegate hears of it.
    virtual void didScroll() { }
    virtual void didResize() { }

private:
    QPointF clamped(const QPointF &offset) const;
    void applyOffset(const QPointF &offset);
    void animateTo(const QPointF &target, double duration, bool fromDrag);
    void showIndicators();

    QWidget *m_content;
    QWidget *m_indicators;
    QSize m_contentSize;
    QPointF m_offset;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_showIndicators = true;
    bool m_dragging = false;
    bool m_decelerating = false;
    QPointer<QVariantAnimation> m_animation;
    QTimer *m_indicatorTimer;
    double m_indicatorAlpha = 0.0;
    WeakDelegate<ScrollViewDelegate> m_scrollDelegate;
    QPointF m_wheelRemainder;
    friend class ScrollIndicatorOverlay;
};
