#pragma once

#include "platform/ui/TableViewCell.h"

class QLabel;

// A row of the prompt history: the prompt, wrapped over as many lines as it needs.
class PromptHistoryTableCell : public TableViewCell
{
    Q_OBJECT

public:
    explicit PromptHistoryTableCell(QWidget *parent = nullptr);

    QLabel *promptTextLabel = nullptr;

    void configure(const QString &prompt);
    QString prompt() const { return m_prompt; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QString m_prompt;
};
