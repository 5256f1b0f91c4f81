#include "shell/theme/DrawnIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

// Icons used to carry drawings at 1×, 2× and 3× and were never enlarged beyond the largest.
constexpr int largestScale = 3;

} // namespace

DrawnIconEngine::DrawnIconEngine(int side, const QColor &colour, double penWidth, IconPainter::Glyph glyph)
    : m_side(side)
    , m_colour(colour)
    , m_penWidth(penWidth)
    , m_glyph(std::move(glyph))
{
}

void DrawnIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSizeF shown = drawn.deviceIndependentSize();
    painter->drawPixmap(QPointF(rect.x() + (rect.width() - shown.width()) / 2.0,
                            rect.y() + (rect.height() - shown.height()) / 2.0),
        drawn);
}

QSize DrawnIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int edge = std::min({size.width(), size.height(), m_side * largestScale});
    return edge > 0 ? QSize(edge, edge) : QSize();
}

QPixmap DrawnIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty())
        return {};
    const QPair<int, int> key {actual.width(), int(mode)};
    if (const auto found = m_drawn.constFind(key); found != m_drawn.cend())
        return *found;
    QPixmap drawn;
    if (mode == QIcon::Normal || mode == QIcon::Active) {
        // The caller sets the density it shows the pixmap at; the size asked for was in pixels.
        drawn = IconPainter::pixels(actual, m_side, m_colour, m_penWidth, m_glyph);
    } else {
        // A greyed or selected look the way the style makes it for any other icon.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap normal = pixmap(size, QIcon::Normal, state);
        drawn = QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }
    m_drawn.insert(key, drawn);
    return drawn;
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(m_side, m_side)};
}

QString DrawnIconEngine::key() const
{
    return QStringLiteral("DrawnIconEngine");
}

QIconEngine *DrawnIconEngine::clone() const
{
    return new DrawnIconEngine(*this);
}
