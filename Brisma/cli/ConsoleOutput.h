#pragma once

#include "cli/ConsoleText.h"

#include <QString>
#include <QTextStream>

// Where a command writes: results to standard output, messages about failures to standard
// error, never a control character in what came from a server (much of it does), and, when
// standard error is a terminal, one progress line that rewrites itself. Tests hand in streams over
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
        clearProgress();
        m_out << ConsoleText::printable(line) << '\n';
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
        clearProgress();
        m_err << ConsoleText::printable(line) << '\n';
        m_err.flush();
    }

    // Whether progress lines are written at all: only a terminal shows them as one line.
    void setShowsProgress(bool shows) { m_showsProgress = shows; }
    bool showsProgress() const { return m_showsProgress; }

    // Replaces the progress line with `line` (our own text: no control characters).
    void printProgress(const QString &line)
    {
        if (!m_showsProgress)
            return;
        m_err << '\r' << line << "\x1b[K";
        m_err.flush();
        m_progressShown = true;
    }

    void clearProgress()
    {
        if (!m_progressShown)
            return;
        m_err << "\r\x1b[K";
        m_err.flush();
        m_progressShown = false;
    }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    bool m_showsProgress = false;
    bool m_progressShown = false;
};
