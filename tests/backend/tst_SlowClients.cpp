#include "BackendTestClient.h"
#include "server/BackendServer.h"
#include "server/DeadlineHttpServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has given up on this connection: closed it, reset it or answered on it.
bool closedByServer(int fd)
{
    pollfd watch {fd, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0;
}

// Connections that send a request one byte at a time, never finishing its headers.
class Tricklers
{
public:
    Tricklers(const std::vector<int> &sockets, std::chrono::milliseconds pause)
        : m_sockets(sockets)
        , m_thread([this, pause] {
            static const char opening[] = "GET /api/data/prompts HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            for (int fd : m_sockets)
                ::send(fd, opening, sizeof opening - 1, MSG_NOSIGNAL);
            while (!m_stop) {
                for (int fd : m_sockets)
                    ::send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(pause);
            }
        })
    {
    }
    ~Tricklers()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::vector<int> m_sockets;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

} // namespace

class TestSlowClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tricklingRequestIsCutOffAtItsDeadline();
    void normalRequestsAreServedBesideManySlowConnections();
    void aBurstOfConnectionsWaitsToBeAccepted();

private:
    static std::unique_ptr<BackendServer> startServer(BackendConfig config, QTemporaryDir &dir)
    {
        config.host = QStringLiteral("127.0.0.1");
        config.port = 0;
        config.dataDir = dir.path();
        auto server = std::make_unique<BackendServer>(config);
        if (!server->start()) {
            qWarning("%s", qPrintable(server->errorString()));
            return nullptr;
        }
        return server;
    }
};

// Each byte comes well within the pause allowed between reads, so only a deadline for the whole
// request ends it.
void TestSlowClients::tricklingRequestIsCutOffAtItsDeadline()
{
    QTemporaryDir dir;
    BackendConfig config;
    config.readTimeoutSeconds = 10;
    config.requestTimeoutMilliseconds = 1000;
    auto server = startServer(config, dir);
    QVERIFY(server);

    const int fd = connectTo(server->port());
    QVERIFY(fd >= 0);
    {
        Tricklers trickling({fd}, std::chrono::milliseconds(100));
        QElapsedTimer waited;
        waited.start();
        while (!closedByServer(fd) && waited.elapsed() < 8000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QVERIFY2(closedByServer(fd), "a request that never ends must be cut off");
    }
    ::close(fd);

    // The server itself goes on answering.
    BackendTestClient client(server->baseUrl());
    const auto answered = client.http().Get("/api/data/prompts");
    QVERIFY(answered);
    QCOMPARE(answered->status, 200);
}

// Every connection being served holds a worker, so a fixed pool of workers is held by a crowd of
// slow clients, and everyone else waits until they give up.
void TestSlowClients::normalRequestsAreServedBesideManySlowConnections()
{
    QTemporaryDir dir;
    BackendConfig config;
    auto server = startServer(config, dir);
    QVERIFY(server);

    std::vector<int> silent;
    std::vector<int> trickling;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(server->port());
        QVERIFY(fd >= 0);
        (i % 2 ? silent : trickling).push_back(fd);
    }
    {
        Tricklers tricklers(trickling, std::chrono::milliseconds(500));
        // Time for the server to take every slow connection on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int round = 0; round < 3; ++round) {
            BackendTestClient client(server->baseUrl());
            client.http().set_connection_timeout(5, 0);
            client.http().set_read_timeout(5, 0);
            const auto answered = client.http().Get("/api/data/prompts");
            QVERIFY2(answered, "a normal request must not wait behind slow connections");
            QCOMPARE(answered->status, 200);
        }
    }
    for (int fd : silent)
        ::close(fd);
    for (int fd : trickling)
        ::close(fd);
}

// Clients that arrive together wait in the listening socket's backlog until a worker accepts them.
// A shallow backlog drops the rest, and each of those waits a second or more before it tries
// again. Nothing accepts here, so every connection has to fit in the backlog.
void TestSlowClients::aBurstOfConnectionsWaitsToBeAccepted()
{
    DeadlineHttpServer server;
    const int port = server.bindAndListen("127.0.0.1", 0);
    QVERIFY(port > 0);

    constexpr int burst = 64;
    std::vector<int> sockets;
    for (int i = 0; i < burst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(fd >= 0);
        sockets.push_back(fd);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    int connected = 0;
    for (int fd : sockets) {
        // On loopback the handshake is done at once; a dropped one would stay pending.
        pollfd watch {fd, POLLOUT, 0};
        int error = -1;
        socklen_t length = sizeof error;
        if (::poll(&watch, 1, 500) > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
            && error == 0)
            ++connected;
        ::close(fd);
    }
    QCOMPARE(connected, burst);
}

QTEST_GUILESS_MAIN(TestSlowClients)
#include "tst_SlowClients.moc"
