#include "cli/ConsoleAlertPresenter.h"

void ConsoleAlertPresenter::present(const AlertRequest &request)
{
    if (request.message.isEmpty())
        m_err << request.title << '\n';
    else
        m_err << request.title << ": " << request.message << '\n';
    m_err.flush();
}
