#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QLabel;

// Text with one font, letter spacing (kerning, in points), line spacing, alignment and
// line-break mode over its whole length, and a colour when one is given.
struct AttributedText
{
    enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingTail };

    QFont font;
    std::optional<QColor> colour;
    Qt::Alignment alignment = Qt::AlignLeft;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    QString text;
    double kerning = 0.0;
    double lineSpacing = 0.0;
    // Parts of the text (start, length) drawn bold on highlightBackground: matched search words.
    QList<QPair<qsizetype, qsizetype>> highlightedRanges;
    QColor highlightBackground;

    // The font with the kerning applied.
    QFont kernedFont() const;
    // Rich text for a label or text view.
    QString html() const;
    void applyTo(QLabel *label) const;
};
