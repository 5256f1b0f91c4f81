#pragma once

#include <QString>
#include <functional>
#include <mutex>

// One line per request: time, client, method, path (without its query), status and duration.
// Bodies, headers and queries never appear, so no key, prompt or link ends up in the log.
class AccessLog
{
public:
    explicit AccessLog(std::function<void(const QString &line)> sink = {});

    void record(
        const QString &client, const QString &method, const QString &path, int status, double milliseconds);

    // The path as it may appear in the log: control characters replaced, length capped.
    static QString sanitised(const QString &path);

private:
    std::function<void(const QString &)> m_sink;
    std::mutex m_mutex;
};
