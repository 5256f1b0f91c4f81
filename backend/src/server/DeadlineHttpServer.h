#pragma once

#include <chrono>
#include <httplib.h>

// An HTTP server that gives each request a whole time to arrive, headers and body together, on top
// of the pause allowed between two reads. A client that trickles a byte every few seconds would
// otherwise hold its connection, and a worker, for as long as it likes.
class DeadlineHttpServer : public httplib::Server
{
public:
    // How long a request may take from its first byte to its last; 0 leaves it unlimited.
    void setRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }

private:
    bool process_and_close_socket(socket_t sock) override;
    // Waits up to the keep-alive time for the next request to begin; false when none does or the
    // server stops meanwhile.
    bool waitForRequest(socket_t sock) const;

    std::chrono::milliseconds m_requestDeadline {0};
};
