#pragma once

#include <QString>
#include <QTextStream>

// Where a command writes: results to standard output, messages about failures to standard
// error. Tests hand in streams over strings.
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
        m_out << line << '\n';
        m_out.flush();
    }

    // Text as it stands, without a line end: a long result written in parts.
    void write(const QString &text)
    {
        m_out << text;
        m_out.flush();
    }

    void printError(const QString &line)
    {
        m_err << line << '\n';
        m_err.flush();
    }

private:
    QTextStream &m_out;
    QTextStream &m_err;
};
