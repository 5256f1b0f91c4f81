#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running application per data folder. The first launch listens on a local socket named
// after its data folder (in the user's private runtime folder); a later launch on the same folder
// hands its arguments (the pictures to open) over to it and ends, and the first brings its window
// forward. Two windows on one data folder would write the same files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket for a data folder: the same folder, written any way, gives the same name.
    static QString serverName(const QString &dataFolder);
    // Hands the arguments to the instance listening on serverName; true once it took them. Blocks
    // for at most timeoutMs: it runs before this process has an event loop or a window.
    static bool handOver(const QString &serverName, const QStringList &arguments, int timeoutMs = 3000);

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Starts listening; a socket left behind by an instance that ended without closing it is
    // replaced. False when another instance holds the name.
    bool listen();
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // A later launch asked for the window, with its arguments.
    void activationRequested(const QStringList &arguments);

private:
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server;
    QString m_error;
};
