/*
 * A plain text field that asks PromptFieldRules before typed, composed or pasted text goes in.
 * Key, input-method and paste handlers all pass through mayReplaceSelectionWith, and call the base
 * class only if the edit may happen. Text set by code skips that check and, through
 * m_programmaticChange, the textEdited signal. The placeholder is real text in the field, with an
 * icon label laid over it.
 */
#include "screens/create/PromptTextView.h"

#include "screens/create/PromptFieldRules.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

PromptTextView::PromptTextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setAccessibleName(QStringLiteral("Prompt"));
    setAccessibleDescription(QStringLiteral("Up to %1 characters").arg(PromptFieldRules::promptLimit));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // textChanged also fires for changes made by code; the flag keeps those from being announced
    // as the user's edits.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_programmaticChange)
            emit textEdited(toPlainText());
    });
}

// Unchanged text returns early, which leaves the cursor and undo history alone. The flag must stay
// set around setPlainText, because textChanged is emitted during that call.
void PromptTextView::setPromptText(const QString &text)
{
    if (text == toPlainText())
        return;
    m_programmaticChange = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_programmaticChange = false;
}

void PromptTextView::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

// The icon is created once; later calls keep the existing one and ignore the icon passed in until
// removePlaceholderIcon has run.
void PromptTextView::showPlaceholder(const QColor &placeholderColor, const QPixmap &icon)
{
    setPromptText(PromptFieldRules::placeholder());
    setTextColor(placeholderColor);
    if (!m_placeholderIcon) {
        m_placeholderIcon = new QLabel(this);
        m_placeholderIcon->setObjectName(QStringLiteral("placeholderIcon"));
        m_placeholderIcon->setProperty("tag", placeholderIconTag);
        m_placeholderIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_placeholderIcon->setScaledContents(true);
        m_placeholderIcon->setPixmap(icon);
        placePlaceholderIcon();
        m_placeholderIcon->show();
    }
}

// Takes away the icon only. The placeholder text and its colour stay until the caller replaces
// them.
void PromptTextView::removePlaceholderIcon()
{
    delete m_placeholderIcon;
    m_placeholderIcon = nullptr;
}

double PromptTextView::measuredTextHeight() const
{
    // Laid out as the field lays it out: the same font, wrap mode and document margin, at the
    // width the text has inside the field.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(document()->documentMargin());
    QTextOption option = measure.defaultTextOption();
    option.setWrapMode(wordWrapMode());
    measure.setDefaultTextOption(option);
    // An empty field is measured as one space, so it gets the height of one line.
    measure.setPlainText(toPlainText().isEmpty() ? QStringLiteral(" ") : toPlainText());
    measure.setTextWidth(std::max(1, viewport()->width()));
    const QMargins frame = contentsMargins();
    return std::ceil(measure.size().height()) + frame.top() + frame.bottom();
}

void PromptTextView::endEditing()
{
    if (hasFocus())
        clearFocus();
}

// The selection counts as removed, so a full field of 500 still accepts one letter typed over one
// selected letter. A lone line break also ends editing as a side effect, even when it was pasted.
bool PromptTextView::mayReplaceSelectionWith(const QString &replacement)
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int removed = cursor.selectionEnd() - start;
    switch (PromptFieldRules::verdictForChange(toPlainText(), start, removed, replacement)) {
    case PromptFieldRules::ChangeVerdict::accept:
        return true;
    case PromptFieldRules::ChangeVerdict::endEditing:
        endEditing();
        return false;
    case PromptFieldRules::ChangeVerdict::refuse:
        return false;
    }
    return false;
}

// Return and Enter end editing with any modifier and never reach the base class, so they cannot
// insert a line.
void PromptTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mayReplaceSelectionWith(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Backspace, arrows and Control or Meta shortcuts skip the check here; a pasted text is
    // checked in insertFromMimeData.
    const bool insertsText = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (insertsText && !mayReplaceSelectionWith(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Only committed text is checked. Text still being composed passes through, so it may exceed the
// limit until it is committed.
void PromptTextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !mayReplaceSelectionWith(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void PromptTextView::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Pasted line breaks stay: only a lone line break is the return key.
    if (!mayReplaceSelectionWith(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

// A menu opening or the window being switched moves focus without the user starting or ending an
// edit, so neither this handler nor focusOutEvent signals those two reasons.
void PromptTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit editingBegan();
}

void PromptTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit editingEnded();
}

void PromptTextView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placePlaceholderIcon();
    // Wrapping depends on the width alone, so a change of height does not call for a new
    // measurement.
    if (event->oldSize().width() != event->size().width())
        emit widthChanged();
    // Grown to fit the whole text: show it from its first line, as a field that fits does.
    if (measuredTextHeight() <= height() + 0.5)
        verticalScrollBar()->setValue(0);
}

// The icon's left edge follows the field's width, 0.73 * 310 giving x = 226, so each resize places
// it again.
void PromptTextView::placePlaceholderIcon()
{
    if (m_placeholderIcon)
        m_placeholderIcon->setGeometry(int(0.73 * width()), 12, 20, 20);
}
