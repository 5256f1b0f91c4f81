#pragma once

#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPair>

class QLabel;
struct AttributedText;

// A row of the prompt history: the prompt, wrapped over at most four lines and cut at the tail
// with an ellipsis beyond them, so that one long prompt never fills the sheet.
class PromptHistoryTableCell : public TableViewCell
{
    Q_OBJECT

public:
    explicit PromptHistoryTableCell(QWidget *parent = nullptr);

    QLabel *promptTextLabel = nullptr;

    // The prompt, with the words a search matched (start, length) highlighted.
    void configure(const QString &prompt, const QList<QPair<qsizetype, qsizetype>> &matchedWords = {});
    QString prompt() const { return m_prompt; }

    static constexpr int maximumLines = 4;

    bool hasHeightForWidth() const override { return true; }
    // Also fits the shown text to the width, as the list lays the row out at that width.
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook();
    void showFitted(int textWidth) const;
    AttributedText styled(const QString &text) const;

    QString m_prompt;
    mutable int m_fittedWidth = -1;
    QList<QPair<qsizetype, qsizetype>> m_matchedWords;
};
