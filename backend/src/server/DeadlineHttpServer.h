#pragma once

#include <chrono>
#include <httplib.h>

// An HTTP server that gives each request a whole time to arrive, headers and body together, on top
// of the pause allowed between two reads. A client that trickles a byte every few seconds would
// otherwise hold its connection, and a worker, for as long as it likes.
//
// It also listens with a deep backlog: the library's own holds five connections, so a burst of
// clients (a team sending generations at once) loses the rest, and each of those waits a whole
// second for its connection attempt to be sent again.
class DeadlineHttpServer : public httplib::Server
{
public:
    DeadlineHttpServer();

    // Binds to `port` on `host` (0: any free port) and starts listening; the port, or -1.
    int bindAndListen(const std::string &host, int port);

    // How long a request may take from its first byte to its last; 0 leaves it unlimited.
    void setRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }

private:
    bool process_and_close_socket(socket_t sock) override;
    // Waits up to the keep-alive time for the next request to begin; false when none does or the
    // server stops meanwhile.
    bool waitForRequest(socket_t sock) const;

    std::chrono::milliseconds m_requestDeadline {0};
    socket_t m_listeningSocket = INVALID_SOCKET;
};
