/*
 * Writes an alert's title, then a colon and its message if there is one, both filtered, and
 * flushes.
 */
#include "cli/ConsoleAlertPresenter.h"

#include "cli/ConsoleText.h"

void ConsoleAlertPresenter::present(const AlertRequest &request)
{
    if (request.message.isEmpty())
        m_err << ConsoleText::printable(request.title) << '\n';
    else
        m_err << ConsoleText::printable(request.title) << ": " << ConsoleText::printable(request.message)
              << '\n';
    m_err.flush();
}
