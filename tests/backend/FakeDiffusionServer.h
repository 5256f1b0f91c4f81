#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

// Stands in for a self-hosted diffusion server speaking the sdapi/v1 JSON API. It answers with
// solid-colour PNGs, or fails the way a real one can: an error status, a body that is no JSON, or
// no answer at all until released.
class FakeDiffusionServer
{
public:
    enum class Mode { Pictures, ServerError, Garbage, Hold };

    FakeDiffusionServer()
    {
        auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            std::unique_lock lock(m_mutex);
            m_paths.push_back(req.path);
            m_bodies.push_back(QByteArray::fromStdString(req.body));
            m_arrived.notify_all();
            switch (m_mode) {
            case Mode::ServerError:
                res.status = 500;
                res.set_content("out of memory", "text/plain");
                return;
            case Mode::Garbage:
                res.set_content("<html>not json</html>", "text/html");
                return;
            case Mode::Hold:
                m_released.wait(lock, [this] { return m_release; });
                res.status = 503;
                return;
            case Mode::Pictures:
                break;
            }
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            const int count = body.value(QStringLiteral("batch_size")).toInt(1);
            QJsonArray images;
            QJsonArray seeds;
            for (int i = 0; i < count; ++i) {
                images.append(QString::fromLatin1(picture(i).toBase64()));
                seeds.append(qint64(5000 + i));
            }
            const QJsonObject info {{QStringLiteral("all_seeds"), seeds}};
            const QJsonObject reply {
                {QStringLiteral("images"), images},
                {QStringLiteral("parameters"), body},
                {QStringLiteral("info"),
                    QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))},
            };
            res.set_content(
                QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        };
        m_server.Post("/sdapi/v1/txt2img", handler);
        m_server.Post("/sdapi/v1/img2img", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~FakeDiffusionServer()
    {
        release();
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }

    void setMode(Mode mode)
    {
        std::lock_guard lock(m_mutex);
        m_mode = mode;
    }

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }

    // Blocks the test thread until `count` requests arrived (or ten seconds passed).
    bool waitForRequests(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_bodies.size() >= count; });
    }

    QJsonObject lastBody() const
    {
        std::lock_guard lock(m_mutex);
        return m_bodies.empty() ? QJsonObject() : QJsonDocument::fromJson(m_bodies.back()).object();
    }

    std::string lastPath() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths.empty() ? std::string() : m_paths.back();
    }

    static QByteArray picture(int index)
    {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(index == 0 ? Qt::darkRed : Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_released;
    bool m_release = false;
    Mode m_mode = Mode::Pictures;
    std::vector<std::string> m_paths;
    std::vector<QByteArray> m_bodies;
};
