#pragma once

#include <QProcessEnvironment>
#include <QString>

// The key and client flag the asynchronous text-to-image service checks. They come from the
// environment (BRISMA_ASYNC_API_KEY, BRISMA_ASYNC_CLIENT_FLAG, the names the application reads
// too) or from a file of "apiKey=" and "clientFlag=" lines; never from code, never logged.
class AsyncCredentials
{
public:
    QString apiKey;
    QString clientFlag;

    bool isConfigured() const { return !apiKey.isEmpty() && !clientFlag.isEmpty(); }

    // The file first (when a path is given), then the environment over it.
    static AsyncCredentials load(
        const QString &filePath, const QProcessEnvironment &environment, QString *error);

    // Whether a request's APIKEY header and Cookie header carry this key and flag. Compared in
    // constant time, so that timing does not reveal how much of a guess was right.
    bool accepts(const QString &apiKeyHeader, const QString &cookieHeader) const;

    static QString cookieValue(const QString &cookieHeader, const QString &name);
};
