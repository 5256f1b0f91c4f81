#pragma once

#include <QString>
#include <QUrl>
#include <memory>

// An HTTP server on 127.0.0.1 (a free port, its own thread) that serves the files of one folder,
// for tests that need pictures at web addresses. It listens from construction to destruction.
class FolderHttpServer
{
public:
    explicit FolderHttpServer(const QString &folder);
    ~FolderHttpServer();
    FolderHttpServer(const FolderHttpServer &) = delete;
    FolderHttpServer &operator=(const FolderHttpServer &) = delete;

    // The web address of a file inside the folder (it need not exist).
    QString addressOf(const QString &filePath) const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
