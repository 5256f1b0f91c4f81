/*
 * Breaks a text into at most m_maximumLines lines and paints them from the top. linesFor does the
 * breaking afresh for painting, for heightForWidth and for displayedLines, so the three agree at
 * equal widths. The setters store their value, then ask for a new layout and a repaint.
 */
#include "screens/library/TailTruncatedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

TailTruncatedLabel::TailTruncatedLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void TailTruncatedLabel::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void TailTruncatedLabel::setMaximumLines(int lines)
{
    m_maximumLines = qMax(1, lines);
    updateGeometry();
    update();
}

QStringList TailTruncatedLabel::displayedLines() const
{
    return linesFor(width());
}

QStringList TailTruncatedLabel::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    // Line breaks become spaces, so the text flows as one paragraph and is broken by width.
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font());
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a maximum of 3, the layout breaks lines one and two and the third takes all that is
        // left; with 1, the whole text is elided at once.
        if (lines.size() == m_maximumLines - 1) {
            // The last line takes the rest of the text, cut at the tail.
            const QString rest = flat.mid(line.textStart());
            lines.append(QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int TailTruncatedLabel::heightForWidth(int width) const
{
    // An empty text still takes the height of one line.
    const int lineCount = qMax(1, int(linesFor(width).size()));
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * lineCount));
}

QSize TailTruncatedLabel::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 300;
    return QSize(width, heightForWidth(width));
}

QSize TailTruncatedLabel::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

void TailTruncatedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    // drawText takes the baseline, so the first line starts one ascent down.
    double y = metrics.ascent();
    for (const QString &line : linesFor(width())) {
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
}

void TailTruncatedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
