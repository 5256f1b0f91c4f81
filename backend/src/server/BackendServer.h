#pragma once

#include "server/BackendConfig.h"

#include <QString>
#include <QUrl>
#include <memory>

// The reference backend as an object: start it (on a background thread), ask for its port and
// base URL, stop it. Tests start it on 127.0.0.1 with port 0 and a temporary data folder.
class BackendServer
{
public:
    explicit BackendServer(BackendConfig config);
    ~BackendServer();

    BackendServer(const BackendServer &) = delete;
    BackendServer &operator=(const BackendServer &) = delete;

    // Binds, loads what it serves and starts answering; false with errorString() when it cannot.
    bool start();
    // Stops answering and waits for the server thread; safe to call more than once.
    void stop();

    bool isRunning() const;
    int port() const;
    // "http://host:port/": the base URL clients use (the application's backend base URL).
    QUrl baseUrl() const;
    QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
