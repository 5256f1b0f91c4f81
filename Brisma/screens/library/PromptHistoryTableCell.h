#pragma once

#include "platform/ui/TableViewCell.h"

class QLabel;

// A row of the prompt history: the prompt, wrapped over at most four lines and cut at the tail
// with an ellipsis beyond them, so that one long prompt never fills the sheet.
class PromptHistoryTableCell : public TableViewCell
{
    Q_OBJECT

public:
    explicit PromptHistoryTableCell(QWidget *parent = nullptr);

    QLabel *promptTextLabel = nullptr;

    void configure(const QString &prompt);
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

    QString m_prompt;
    mutable int m_fittedWidth = -1;
};
