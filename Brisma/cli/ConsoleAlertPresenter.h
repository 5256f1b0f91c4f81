#pragma once

#include "platform/AlertPresenter.h"

#include <QTextStream>

// Alerts on the command line: the title and message on standard error. No button is pressed,
// so no action runs.
class ConsoleAlertPresenter : public AlertPresenter
{
public:
    explicit ConsoleAlertPresenter(QTextStream &err)
        : m_err(err)
    {
    }

    void present(const AlertRequest &request) override;

private:
    QTextStream &m_err;
};
