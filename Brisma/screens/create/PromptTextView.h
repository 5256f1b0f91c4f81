#pragma once

#include <QPlainTextEdit>

class QLabel;

// The create screen's prompt field: a text view that asks before every change whether it may
// happen (the 500-character limit, the return key ends editing) and tells the screen when
// editing begins, the user changed the text, and editing ends. Programmatic changes are not
// reported as edits. While it shows the placeholder, the placeholder is its text, drawn in the
// placeholder colour with the small smile icon beside it.
class PromptTextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int placeholderIconTag = 10001;

    explicit PromptTextView(QWidget *parent = nullptr);

    // Sets the text without reporting an edit.
    void setPromptText(const QString &text);
    QString promptText() const { return toPlainText(); }

    void setTextColor(const QColor &color);

    // The placeholder text with its icon (the icon is added only when it is not there yet).
    void showPlaceholder(const QColor &placeholderColor, const QPixmap &icon);
    void removePlaceholderIcon();
    QLabel *placeholderIcon() const { return m_placeholderIcon; }

    // The height the whole text needs at the field's current width, margins included.
    double measuredTextHeight() const;

    // Ends editing: the keyboard closes (the field gives up the focus).
    void endEditing();

signals:
    void editingBegan();
    void textEdited(const QString &text);
    void editingEnded();
    // The field's width changed, and with it the height its text needs.
    void widthChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks the prompt rules about replacing the current selection by `replacement`; true when the
    // change may go ahead. A refused line break ends editing.
    bool mayReplaceSelectionWith(const QString &replacement);
    void placePlaceholderIcon();

    QLabel *m_placeholderIcon = nullptr;
    bool m_programmaticChange = false;
};
