#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>
#include <httplib.h>
#include <string>

// A plain blocking HTTP client for the backend tests: the server runs on its own threads, so the
// test thread can simply wait for each answer.
class BackendTestClient
{
public:
    explicit BackendTestClient(const QUrl &base)
        : m_client(base.host().toStdString(), base.port())
    {
        m_client.set_read_timeout(30, 0);
    }

    httplib::Client &http() { return m_client; }

    static httplib::MultipartFormDataItems form(const QMap<QString, QString> &fields)
    {
        httplib::MultipartFormDataItems items;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            items.push_back({it.key().toStdString(), it.value().toStdString(), "", ""});
        return items;
    }

    static QMap<QString, QString> generation(
        const QString &prompt, int width, int height, int samples, qint64 seed)
    {
        return {
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("engine"), QStringLiteral("stable-diffusion-v1-5")},
            {QStringLiteral("height"), QString::number(height)},
            {QStringLiteral("width"), QString::number(width)},
            {QStringLiteral("steps"), QStringLiteral("30")},
            {QStringLiteral("samples"), QString::number(samples)},
            {QStringLiteral("cfg_scale"), QStringLiteral("7")},
            {QStringLiteral("sampler"), QStringLiteral("Automatic")},
            {QStringLiteral("seed"), QString::number(seed)},
        };
    }

    // POSTs a generation form; an image, when given, goes last as "imagePrompt". A job id, when
    // given, names the generation for the progress and cancel calls.
    httplib::Result generate(
        const QMap<QString, QString> &fields, const QByteArray &jpeg = {}, const std::string &jobId = {})
    {
        auto items = form(fields);
        if (!jpeg.isEmpty())
            items.push_back({"imagePrompt", jpeg.toStdString(), "2026-01-05-09-07-03.jpg", "image/jpeg"});
        httplib::Headers headers;
        if (!jobId.empty())
            headers.emplace("X-Generation-Id", jobId);
        return m_client.Post("/generate/v2/prompt", headers, items);
    }

    // The progress reply for a job id, parsed.
    QJsonObject progress(const std::string &jobId)
    {
        const auto result = m_client.Get(("/generate/v2/progress/" + jobId).c_str());
        return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()
                      : QJsonObject();
    }

    bool cancel(const std::string &jobId)
    {
        const auto result = m_client.Post(("/generate/v2/cancel/" + jobId).c_str());
        return result
            && QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
                   .object()
                   .value(QStringLiteral("cancelled"))
                   .toBool();
    }

    // GETs an absolute URL handed out by the server (its path only: the host is this server's).
    httplib::Result fetch(const QString &url)
    {
        return m_client.Get(QUrl(url).path(QUrl::FullyEncoded).toStdString());
    }

    static QJsonDocument json(const httplib::Result &result)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body));
    }

private:
    httplib::Client m_client;
};
