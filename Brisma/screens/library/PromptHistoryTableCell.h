#pragma once

#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPair>

class QLabel;

// A row of the prompt history: the prompt, wrapped over as many lines as it needs.
class PromptHistoryTableCell : public TableViewCell
{
    Q_OBJECT

public:
    explicit PromptHistoryTableCell(QWidget *parent = nullptr);

    QLabel *promptTextLabel = nullptr;

    // The prompt, with the words a search matched (start, length) highlighted.
    void configure(const QString &prompt, const QList<QPair<qsizetype, qsizetype>> &matchedWords = {});
    QString prompt() const { return m_prompt; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyLook();

    QString m_prompt;
    QList<QPair<qsizetype, qsizetype>> m_matchedWords;
};
