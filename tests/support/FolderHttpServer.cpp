/*
 * Serves a folder through an httplib mount point at the root path. The constructor binds a port
 * and accepts connections on a background thread, and the destructor stops the server before
 * joining that thread.
 */
#include "support/FolderHttpServer.h"

#include <QDir>
#include <httplib.h>
#include <thread>

class FolderHttpServer::Private
{
public:
    QDir folder;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

FolderHttpServer::FolderHttpServer(const QString &folder)
    : d(std::make_unique<Private>())
{
    d->folder = QDir(folder);
    d->server.set_mount_point("/", QFile::encodeName(d->folder.absolutePath()).toStdString());
    // One request per connection, so that stopping never waits on an idle kept-alive connection.
    d->server.set_keep_alive_max_count(1);
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port > 0) {
        d->thread = std::thread([this] { d->server.listen_after_bind(); });
        // stop() has no effect before the server runs, so construction waits for that moment.
        while (!d->server.is_running())
            std::this_thread::yield();
    }
}

FolderHttpServer::~FolderHttpServer()
{
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString FolderHttpServer::addressOf(const QString &filePath) const
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(d->port));
    // With the folder /tmp/a, the file /tmp/a/b/c.png gets the path /b/c.png.
    url.setPath(QLatin1Char('/') + d->folder.relativeFilePath(filePath));
    return url.toString();
}
