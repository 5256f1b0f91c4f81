/*
 * Keeps one process per data folder by means of a local socket. serverName() turns the folder into
 * the socket's name; a launch uses handOver() to pass its arguments to a listening instance, or
 * listen() to become that instance. A request is one line, a compact JSON array of strings, which
 * readRequest() answers with a fixed acknowledgement before it emits activationRequested().
 */
#include "shell/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A request is a few paths: anything longer is not one of ours.
constexpr qint64 maximumRequestBytes = 64 * 1024;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

} // namespace

QString SingleInstance::serverName(const QString &dataFolder)
{
    const QFileInfo info(dataFolder);
    // Only an existing path has a canonical form, with its links resolved; otherwise the absolute
    // path is tidied, so that "/a/../b" and "/b" still agree.
    const QString canonical = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // Socket paths have a small length limit. 24 hex digits, 96 bits of the hash, keep the name
    // equally short for a folder path of any length.
    const QByteArray digest
        = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("tolvane-ai-") + QString::fromLatin1(digest);
    // The runtime folder is the user's own (mode 0700): no one else can take the name first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &arguments, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // JSON escapes line breaks inside strings, so the newline appended below is the only one and
    // marks the end of the request.
    QByteArray request = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    request.append('\n');
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    // The answer may arrive in pieces, so up to three bytes are gathered. A timeout or a closed
    // connection leaves it short, and the comparison below then gives false.
    while (!answer.endsWith('\n') && answer.size() < acknowledgement.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
        answer += socket.read(acknowledgement.size() - answer.size());
    }
    socket.disconnectFromServer();
    return answer == acknowledgement;
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_name(std::move(serverName))
    , m_server(new QLocalServer(this))
{
    // The option takes effect only when it is set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            // Bytes that came before readyRead was connected may not raise it again, so they are
            // looked at right away.
            readRequest(socket);
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server->close();
}

bool SingleInstance::listen()
{
    // Listening with access options puts a new socket over whatever has the name, a running
    // instance's included: someone who answers on it is asked first.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        m_error = QStringLiteral("Another instance is running on this data folder.");
        return false;
    }
    if (m_server->listen(m_name))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered: a crash left the name behind.
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name))
            return true;
    }
    m_error = m_server->errorString();
    return false;
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    // This also stops a sender whose line keeps growing without a newline.
    if (socket->bytesAvailable() > maximumRequestBytes) {
        socket->abort();
        return;
    }
    // An unfinished line stays in the socket's buffer until the next readyRead.
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine(maximumRequestBytes);
    QStringList arguments;
    for (const QJsonValue &value : QJsonDocument::fromJson(line).array()) {
        if (value.isString())
            arguments.append(value.toString());
    }
    // The answer goes out before the signal, so slow receivers of the signal do not run the
    // waiting launch into its timeout.
    socket->write(acknowledgement);
    socket->flush();
    emit activationRequested(arguments);
}
