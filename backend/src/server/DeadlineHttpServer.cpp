/*
 * Runs each client connection over plain sockets while httplib parses the requests and produces
 * the answers. For a connection, process_and_close_socket waits for a request to begin, sets its
 * deadline and hands process_request a DeadlineStream, whose reads wait less as that deadline
 * nears. This repeats until the keep-alive count or time runs out, a request fails, the connection
 * is to close or the deadline has passed; then the socket is closed. bindAndListen comes first,
 * since waitForRequest gives up as soon as the server's socket is invalid.
 */
#include "server/DeadlineHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds toMilliseconds(time_t seconds, time_t microseconds)
{
    return std::chrono::seconds(seconds)
        + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(microseconds));
}

// Waits for `events` on sock for at most `timeout`; true when they came.
bool waitFor(int sock, short events, std::chrono::milliseconds timeout)
{
    // A fixed end time keeps interrupted polls from starting the full wait again.
    const Clock::time_point until = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd watch {sock, events, 0};
        // poll takes a negative time-out as no limit, so a passed end time becomes 0, which checks
        // once and returns.
        const int ready = ::poll(&watch, 1, int(std::max<long long>(0, left.count())));
        if (ready > 0)
            return (watch.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// For a family other than IPv4 and IPv6, ip becomes empty and port keeps the caller's value.
void addressOf(const sockaddr_storage &address, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// A connection's stream for one request: reads wait at most the read time-out each, and none
// waits past the request's deadline.
class DeadlineStream : public httplib::Stream
{
public:
    DeadlineStream(int sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout,
        std::optional<Clock::time_point> deadline)
        : m_sock(sock)
        , m_readTimeout(readTimeout)
        , m_writeTimeout(writeTimeout)
        , m_deadline(deadline)
    {
    }

    bool expired() const { return m_deadline && Clock::now() >= *m_deadline; }

    bool is_readable() const override { return waitFor(m_sock, POLLIN, readWait()); }
    bool is_writable() const override { return waitFor(m_sock, POLLOUT, m_writeTimeout); }

    ssize_t read(char *ptr, size_t size) override
    {
        // The socket is asked for more only once the buffer is used up: after a recv of 300 bytes,
        // 300 one-byte reads need no other system call. The deadline is checked here too, so bytes
        // already received are still handed out after it.
        if (m_offset == m_filled) {
            if (expired() || !is_readable())
                return -1;
            const ssize_t got = ::recv(m_sock, m_buffer, sizeof m_buffer, 0);
            // 0 means the peer closed and -1 an error; the offsets stay equal, so the buffer still
            // counts as empty.
            if (got <= 0)
                return got;
            m_offset = 0;
            m_filled = size_t(got);
        }
        const size_t taken = std::min(size, m_filled - m_offset);
        std::copy_n(m_buffer + m_offset, taken, ptr);
        m_offset += taken;
        return ssize_t(taken);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which by default
        // ends the process. The count returned may be less than size.
        return ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getpeername(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            addressOf(address, ip, port);
    }

    socket_t socket() const override { return m_sock; }

private:
    std::chrono::milliseconds readWait() const
    {
        if (!m_deadline)
            return m_readTimeout;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_deadline - Clock::now());
        // With a 5000 ms read time-out and 1200 ms left, the wait is 1200 ms; past the deadline it
        // is 0.
        return std::clamp(left, std::chrono::milliseconds(0), m_readTimeout);
    }

    int m_sock;
    std::chrono::milliseconds m_readTimeout;
    std::chrono::milliseconds m_writeTimeout;
    std::optional<Clock::time_point> m_deadline;
    char m_buffer[4096];
    size_t m_offset = 0;
    size_t m_filled = 0;
};

} // namespace

DeadlineHttpServer::DeadlineHttpServer()
{
    // Called on the socket about to be bound; the one that binds last is the one that listens.
    set_socket_options([this](socket_t sock) {
        // Setting this callback replaces the library's own, so its default options are applied
        // here by hand.
        httplib::default_socket_options(sock);
        m_listeningSocket = sock;
    });
}

int DeadlineHttpServer::bindAndListen(const std::string &host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // Listening again on a listening socket only changes its backlog (the kernel caps it at
    // net.core.somaxconn).
    if (bound > 0 && m_listeningSocket != INVALID_SOCKET)
        ::listen(m_listeningSocket, SOMAXCONN);
    return bound;
}

bool DeadlineHttpServer::waitForRequest(socket_t sock) const
{
    // In short steps, so that a stopping server does not wait on idle connections.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        // A stop is noticed within about 100 ms; with 40 ms of keep-alive left, the step is 40 ms.
        if (waitFor(sock, POLLIN, std::min(left, std::chrono::milliseconds(100))))
            return true;
    }
    return false;
}

bool DeadlineHttpServer::process_and_close_socket(socket_t sock)
{
    const auto readTimeout = toMilliseconds(read_timeout_sec_, read_timeout_usec_);
    const auto writeTimeout = toMilliseconds(write_timeout_sec_, write_timeout_usec_);
    bool served = false;
    for (size_t left = keep_alive_max_count_; left > 0 && waitForRequest(sock); --left) {
        // The deadline runs from the request's first byte.
        std::optional<Clock::time_point> deadline;
        if (m_requestDeadline.count() > 0)
            deadline = Clock::now() + m_requestDeadline;
        DeadlineStream stream(sock, readTimeout, writeTimeout, deadline);
        bool closed = false;
        // On the last allowed request left is 1, which tells the library to announce that the
        // connection closes.
        served = process_request(stream, left == 1, closed, nullptr);
        // Handler time counts towards expiry too: a late answer is still sent, but the connection
        // is not kept.
        if (!served || closed || stream.expired())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}
