#pragma once

#include <QPushButton>

// The jobs control of a screen's header: how many generations are still on their way ("Jobs · 2"),
// or a check once all have ended. A click opens the jobs list. Hidden while there are no jobs.
class JobsButton : public QPushButton
{
    Q_OBJECT

public:
    explicit JobsButton(QWidget *parent = nullptr);

    // `unfinished` of `total` jobs in the list have not ended.
    void setCounts(int unfinished, int total);
    int unfinishedCount() const { return m_unfinished; }

private:
    int m_unfinished = 0;
};
