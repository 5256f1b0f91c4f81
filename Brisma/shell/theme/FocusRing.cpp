/*
 * Shows one overlay widget around the focused control while the user is navigating by keyboard.
 * Focus changes choose the target, and an application-wide event filter switches keyboard mode and
 * notices when the target's surroundings move. Both lead to place(), which decides whether the
 * ring is shown and where, and painting then takes its shape from the target.
 */
#include "shell/theme/FocusRing.h"

#include "shell/theme/AppColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

constexpr int gap = 2; // between the control and the ring
constexpr double ringWidth = 2.0;
// Room on each side for the gap and the stroke: 2 + 2 = 4, so a 100 by 30 control gets a 108 by 38
// ring widget. A wider ringWidth needs a larger margin, or the stroke is clipped.
constexpr int margin = gap + 2;

FocusRing *&shared()
{
    static FocusRing *ring = nullptr;
    return ring;
}

bool movesFocus(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusRing::FocusRing()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::install()
{
    // A second call would otherwise add another filter and another ring. The application object
    // has to exist already, as the filter is installed on it.
    if (shared() || !qApp)
        return;
    auto *ring = new FocusRing;
    shared() = ring;
    qApp->installEventFilter(ring);
    QObject::connect(
        qApp, &QApplication::focusChanged, ring, [ring](QWidget *, QWidget *now) { ring->follow(now); });
    QObject::connect(qApp, &QObject::destroyed, [] { shared() = nullptr; });
}

FocusRing *FocusRing::instance()
{
    return shared();
}

double FocusRing::cornerRadiusOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant property = widget->property("cornerRadius");
    // Capped at half the shorter side, beyond which a corner cannot be rounder: a property of 50
    // on a 40 by 20 button gives 10.
    if (property.isValid())
        return std::min(property.toDouble(), std::min(widget->width(), widget->height()) / 2.0);
    // Takes the first border-radius in the widget's own sheet, in px only. Without a match the
    // radius is 6, under the same cap.
    static const QRegularExpression radius(QStringLiteral("border-radius\\s*:\\s*(\\d+(?:\\.\\d+)?)px"));
    const QRegularExpressionMatch found = radius.match(widget->styleSheet());
    if (found.hasMatch())
        return std::min(found.captured(1).toDouble(), std::min(widget->width(), widget->height()) / 2.0);
    return std::min(6.0, std::min(widget->width(), widget->height()) / 2.0);
}

void FocusRing::follow(QWidget *widget)
{
    // Focus leaving the application's widgets arrives as null, and place() then hides the ring.
    if (m_target == widget)
        return;
    m_target = widget;
    place();
}

void FocusRing::place()
{
    QWidget *target = m_target;
    // A control scrolled wholly out of view still counts as visible, so its visible region is
    // checked as well.
    const bool wanted = target && m_keyboardMode && target->isVisible()
        && (target->focusPolicy() & Qt::TabFocus) && !target->visibleRegion().isEmpty();
    if (!wanted) {
        hide();
        return;
    }
    QWidget *window = target->window();
    // The ring is a child of the target's window, so it can extend past the control's own bounds.
    // Reparenting hides a widget, which the show() below undoes.
    if (parentWidget() != window) {
        setParent(window);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRect area(target->mapTo(window, QPoint()), target->size());
    setGeometry(area.adjusted(-margin, -margin, margin, margin));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen falls on either side of the path: 4 - 2 - 1 = 1, so the stroke covers the outer
    // 2 pixels and leaves the gap of 2 clear.
    const double inset = margin - gap - ringWidth / 2.0;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Grown by the path's distance from the control to keep the curves concentric: a corner of 6
    // gives 6 + 2 + 1 = 9.
    const double radius = cornerRadiusOf(m_target) + gap + ringWidth / 2.0;
    QColor colour = AppColor::color(AppColor::appBlueColor, m_target.data());
    painter.setPen(QPen(colour, ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboardMode && movesFocus(static_cast<QKeyEvent *>(event)->key())) {
            m_keyboardMode = true;
            place();
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_keyboardMode) {
            m_keyboardMode = false;
            place();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The control, or something holding it, moved (a scroll, a layout pass, a sheet).
        if (m_target && watched != this && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // The ring is placed in window coordinates, so a move of any ancestor can shift the
            // target without the target receiving an event itself.
            if (widget == m_target || widget->isAncestorOf(m_target))
                place();
        }
        break;
    default:
        break;
    }
    // Events are only observed, and each still reaches its receiver.
    return false;
}
