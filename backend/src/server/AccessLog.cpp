/*
 * Formats a finished request as one line and hands it to the sink, or to standard output when the
 * sink is empty.
 */
#include "server/AccessLog.h"

#include <QDateTime>
#include <cstdio>

AccessLog::AccessLog(std::function<void(const QString &)> sink)
    : m_sink(std::move(sink))
{
}

QString AccessLog::sanitised(const QString &path)
{
    QString clean = path.left(200);
    for (QChar &c : clean) {
        // Line breaks become question marks too, so one request stays on one line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return clean;
}

void AccessLog::record(
    const QString &client, const QString &method, const QString &path, int status, double milliseconds)
{
    const QString line
        = QStringLiteral("%1 %2 %3 %4 %5 %6ms")
              .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), client, sanitised(method),
                  sanitised(path), QString::number(status), QString::number(milliseconds, 'f', 1));
    // Requests may end on several threads at once; the lock keeps their lines whole and the sink
    // calls one at a time.
    std::lock_guard lock(m_mutex);
    if (m_sink) {
        m_sink(line);
    } else {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
}
