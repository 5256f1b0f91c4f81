// A generation request as the backend receives it: the input is the multipart body, sent with the
// headers the application sends. The server's own request reading and multipart parsing split
// it, and the fields go through the backend's checks.
#include "generation/GenerationRequest.h"
#include "server/GenerationForm.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <httplib.h>
#include <string>

namespace {

// The whole request comes from memory; what the server answers is dropped.
class MemoryStream : public httplib::Stream
{
public:
    explicit MemoryStream(std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }

    bool is_readable() const override { return m_offset < m_bytes.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char *ptr, size_t size) override
    {
        const size_t taken = std::min(size, m_bytes.size() - m_offset);
        std::memcpy(ptr, m_bytes.data() + m_offset, taken);
        m_offset += taken;
        return ssize_t(taken);
    }
    ssize_t write(const char *, size_t size) override { return ssize_t(size); }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 8787;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string m_bytes;
    size_t m_offset = 0;
};

class FormServer : public httplib::Server
{
public:
    FormServer()
    {
        Post("/generate/v2/prompt", [](const httplib::Request &request, httplib::Response &response) {
            const auto parsed = GenerationRequest::fromForm(GenerationForm::fieldsOf(request));
            response.status = std::holds_alternative<GenerationRequest>(parsed) ? 200 : 400;
        });
        set_payload_max_length(20 * 1024 * 1024);
    }

    void feed(std::string request)
    {
        MemoryStream stream(std::move(request));
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FormServer server;
    const std::string body(reinterpret_cast<const char *>(data), size);
    std::string request = "POST /generate/v2/prompt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: multipart/form-data; boundary=Boundary-Brisma\r\n"
                          "Content-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    server.feed(std::move(request));
    return 0;
}
