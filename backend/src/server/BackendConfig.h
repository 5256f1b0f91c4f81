#pragma once

#include "generation/GenerationSettings.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Everything a backend server is started with: the generation service's settings and the
// server's own. The command line fills it for the executable; tests and the application's
// end-to-end tests fill it directly.
struct BackendConfig : GenerationSettings
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 8787; // 0: any free port (ask the server which one it got)
    QString dataDir; // pictures, catalogue previews and (by default) the database live here; must be given
    // Where jobs and short links are kept: empty for SQLite in the data folder, or a postgresql://
    // address that several backends share.
    QString database;

    // Base of the addresses the server hands out (pictures, short links). Empty: built from the
    // Host header of each request.
    QUrl publicUrl;

    // While a generation waits or runs, its reply carries a space this often, so that clients
    // that give up on a silent connection keep waiting.
    int heartbeatMilliseconds = 5000;

    // The asynchronous text-to-image service answers only requests that carry this key and client
    // flag; with either empty it answers 503. Never logged.
    QString asyncApiKey;
    QString asyncClientFlag;

    qint64 maxBodyBytes = 20 * 1024 * 1024;
    int readTimeoutSeconds = 10; // the longest pause between two reads of a request
    int writeTimeoutSeconds = 10;
    // The whole time a request may take to arrive, headers and body, however steadily it trickles.
    int requestTimeoutMilliseconds = 30'000;
    // Workers kept ready; more start while connections wait, up to the maximum (each connection
    // being served holds one, slow ones included).
    int workerThreads = 48;
    int maxWorkerThreads = 1024;

    // One line per request (method, path, status, duration); never bodies or keys.
    bool accessLog = false;
    std::function<void(const QString &line)> logSink; // empty: standard output

    // Paint the catalogue's preview pictures in the background right after start (each one is
    // otherwise painted when it is first asked for).
    bool warmCatalogue = false;
};
