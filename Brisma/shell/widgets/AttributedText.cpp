/*
 * Turns one styled string into either an HTML document or the settings of a QLabel. Both paths
 * take the font from kernedFont, so letter spacing matches. applyTo picks plain text where it can
 * and goes through html() when highlights, or line spacing on wrapped text, need rich text.
 */
#include "shell/widgets/AttributedText.h"

#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

QFont AttributedText::kernedFont() const
{
    QFont kerned = font;
    kerned.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    return kerned;
}

QString AttributedText::html() const
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (lineSpacing > 0.0)
        block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    if (lineBreakMode == LineBreakMode::byClipping || lineBreakMode == LineBreakMode::byTruncatingTail)
        block.setNonBreakableLines(true);
    cursor.setBlockFormat(block);
    QTextCharFormat characters;
    characters.setFont(kernedFont());
    if (colour)
        characters.setForeground(*colour);
    QTextCharFormat highlighted = characters;
    highlighted.setFontWeight(QFont::Bold);
    highlighted.setBackground(highlightBackground);
    qsizetype at = 0;
    for (const auto &[start, length] : highlightedRanges) {
        // Ranges must come in ascending order: one that starts before the end of the last, or runs
        // past the text, is skipped and its text stays plain. With (2, 3) then (4, 2), `at` is 5
        // after the first, so the second is dropped.
        if (start < at || start + length > text.size())
            continue;
        cursor.insertText(text.mid(at, start - at), characters);
        cursor.insertText(text.mid(start, length), highlighted);
        at = start + length;
    }
    cursor.insertText(text.mid(at), characters);
    return document.toHtml();
}

void AttributedText::applyTo(QLabel *label) const
{
    if (!label)
        return;
    label->setFont(kernedFont());
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    // setAlignment replaces both axes, so vertical centring is added when `alignment` names no
    // vertical flag.
    label->setAlignment(
        alignment | (alignment & Qt::AlignVertical_Mask ? Qt::Alignment() : Qt::AlignVCenter));
    const bool wraps
        = lineBreakMode == LineBreakMode::byWordWrapping || lineBreakMode == LineBreakMode::byCharWrapping;
    label->setWordWrap(wraps);
    if ((lineSpacing > 0.0 && wraps) || !highlightedRanges.isEmpty()) {
        label->setTextFormat(Qt::RichText);
        label->setText(html());
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
}
