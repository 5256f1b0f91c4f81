#pragma once

#include "core/viewmodel/QueuedGeneration.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;

// One job in the jobs list: its prompt, where it stands, Cancel while it is on its way and Open
// once it is kept as a project.
class GenerationJobRow : public QFrame
{
    Q_OBJECT

public:
    GenerationJobRow(QueuedGeneration *job, QWidget *parent = nullptr);

    QueuedGeneration *job() const { return m_job; }
    QLabel *promptLabel() const { return m_prompt; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *openButton() const { return m_open; }

    // Shows the job as it stands now.
    void refresh();

Q_SIGNALS:
    void openRequested(QueuedGeneration *job);

private:
    QPointer<QueuedGeneration> m_job;
    QLabel *m_prompt;
    QLabel *m_status;
    QPushButton *m_cancel;
    QPushButton *m_open;
};
