#pragma once

#include "cli/ConsoleText.h"

#include <QString>
#include <QTextStream>

// Where a command writes: results to standard output, messages about failures to standard
// error, never a control character (much of it comes from a server). Tests hand in streams over
// strings.
class ConsoleOutput
{
public:
    ConsoleOutput(QTextStream &out, QTextStream &err)
        : m_out(out)
        , m_err(err)
    {
    }

    void print(const QString &line)
    {
        m_out << ConsoleText::printable(line) << '\n';
        m_out.flush();
    }

    void printError(const QString &line)
    {
        m_err << ConsoleText::printable(line) << '\n';
        m_err.flush();
    }

private:
    QTextStream &m_out;
    QTextStream &m_err;
};
