/*
 * Runs an HTTP server on a background thread inside the test process, so that a test can steer
 * generation requests moment by moment. A generation request first takes m_painting, then m_mutex,
 * is recorded, and is answered according to the current mode. Its waits on m_changed let go of
 * m_mutex, which is how progress, interrupt and the test's own calls get in while a picture is
 * being made. A test sets mode and pace, sends a request, and uses the waitFor methods to reach a
 * known point before it interrupts, releases or inspects.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

// Stands in for a self-hosted diffusion server speaking the sdapi/v1 JSON API: txt2img and
// img2img answer with solid-colour PNGs, one picture after the other, each taking `steps` steps of
// a test-chosen length; progress reports where the current job stands; interrupt stops it (with
// the pictures made so far, as real servers do); options tells the loaded model. It fails the way
// a real one can: an error status, a refusal, a body that is no JSON, or no answer at all until
// released. Like a real one, it paints one request at a time: others wait their turn.
class FakeDiffusionServer
{
public:
    // Looked at when a request gets its turn to paint, not when it was sent, so a queued request
    // follows a mode set meanwhile. Hold ends in a 503 after release(). Only Pictures touches the
    // job state and m_finished.
    enum class Mode { Pictures, ServerError, Refusal, Garbage, Hold };

    FakeDiffusionServer()
    {
        auto generate = [this](const httplib::Request &req, httplib::Response &res) { paint(req, res); };
        m_server.Post("/sdapi/v1/txt2img", generate);
        m_server.Post("/sdapi/v1/img2img", generate);
        m_server.Get("/sdapi/v1/progress", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            ++m_progressReads;
            // Whole pictures done plus the done part of the current one, over the pictures asked
            // for: at step 5 of 10 in the second of 2 pictures this is (1 + 0.5) / 2 = 0.75. An
            // idle server has a count of 0 and must not divide by it; std::max guards against a
            // pace of 0 steps.
            const double fraction
                = m_jobCount == 0 ? 0.0 : (m_jobNumber + double(m_step) / std::max(1, m_steps)) / m_jobCount;
            const QJsonObject state {{QStringLiteral("job_count"), m_jobCount},
                {QStringLiteral("job_no"), m_jobNumber}, {QStringLiteral("sampling_step"), m_step},
                {QStringLiteral("sampling_steps"), m_steps}, {QStringLiteral("interrupted"), m_interrupted}};
            const QJsonObject reply {{QStringLiteral("progress"), fraction},
                {QStringLiteral("eta_relative"), m_jobCount == 0 ? 0.0 : 12.5},
                {QStringLiteral("state"), state}};
            res.set_content(
                QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        });
        m_server.Post("/sdapi/v1/interrupt", [this](const httplib::Request &, httplib::Response &res) {
            {
                std::lock_guard lock(m_mutex);
                ++m_interrupts;
                // An interrupt without a running job is counted but leaves no flag behind. It does
                // not reach a request still in the queue either, because paint() clears the flag
                // when it starts a job.
                if (m_jobCount > 0)
                    m_interrupted = true;
            }
            m_changed.notify_all();
            res.set_content("{}", "application/json");
        });
        m_server.Get("/sdapi/v1/options", [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            const QJsonObject options {{QStringLiteral("sd_model_checkpoint"), m_model}};
            res.set_content(
                QJsonDocument(options).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        });
        // Binding happens here and not in the thread, so m_port is final before the constructor
        // returns. The loop below waits until the server runs, so that a first request or an early
        // stop() finds it listening.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~FakeDiffusionServer()
    {
        // A handler waiting in Hold has to be let go first: the listening thread waits for its
        // handlers before it ends, so join() would otherwise block forever. A job still painting
        // is not cut short and runs to its end at the set pace.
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

    // Each picture takes `steps` steps of `stepMilliseconds`.
    void setPace(int steps, int stepMilliseconds)
    {
        std::lock_guard lock(m_mutex);
        m_steps = steps;
        m_stepMilliseconds = stepMilliseconds;
    }

    // The flag is never reset, so after one call any later request in Hold mode gets its 503 at
    // once.
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_changed.notify_all();
    }

    // Blocks the test thread until `count` generation requests arrived (or ten seconds passed).
    bool waitForRequests(size_t count)
    {
        // A request is recorded when its turn to paint begins, so one queued behind another does
        // not count yet: while a first request is held, waiting for 2 ends in the timeout and
        // returns false.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_bodies.size() >= count; });
    }

    // Blocks until the job being painted reached picture `job` (0-based) and step `step`.
    bool waitForStep(int job, int step)
    {
        // Being at a later picture also satisfies any step of an earlier one, so a fast job that
        // moved on between two wake-ups is still caught. A job that has ended is not, since
        // m_jobCount is back at 0; the pace must leave time to see it.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10),
            [&] { return m_jobCount > 0 && (m_jobNumber > job || (m_jobNumber == job && m_step >= step)); });
    }

    QJsonObject lastBody() const
    {
        std::lock_guard lock(m_mutex);
        return m_bodies.empty() ? QJsonObject() : QJsonDocument::fromJson(m_bodies.back()).object();
    }

    // The prompt of every generation request, in the order they arrived.
    QStringList prompts() const
    {
        std::lock_guard lock(m_mutex);
        QStringList prompts;
        for (const QByteArray &body : m_bodies)
            prompts.append(QJsonDocument::fromJson(body).object().value(QStringLiteral("prompt")).toString());
        return prompts;
    }

    std::string lastPath() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths.empty() ? std::string() : m_paths.back();
    }

    int requests() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_bodies.size());
    }
    // Counts jobs that reached their reply in Pictures mode, interrupted ones included.
    int finishedJobs() const
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }
    int interrupts() const
    {
        std::lock_guard lock(m_mutex);
        return m_interrupts;
    }
    int progressReads() const
    {
        std::lock_guard lock(m_mutex);
        return m_progressReads;
    }
    QString model() const
    {
        std::lock_guard lock(m_mutex);
        return m_model;
    }

    // The same index gives the same picture, so a test can compare what it received with this.
    // Index 0 is red and all others are green.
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
    void paint(const httplib::Request &req, httplib::Response &res)
    {
        // Held until the reply is complete and taken before m_mutex. Without it, a second request
        // could slip in whenever the waits below give up m_mutex, and overwrite the state of the
        // running job.
        std::lock_guard turn(m_painting);
        std::unique_lock lock(m_mutex);
        // Recorded before the mode is looked at, so refused and failed requests also show up in
        // requests() and prompts().
        m_paths.push_back(req.path);
        m_bodies.push_back(QByteArray::fromStdString(req.body));
        m_changed.notify_all();
        switch (m_mode) {
        case Mode::ServerError:
            res.status = 500;
            res.set_content("out of memory", "text/plain");
            return;
        case Mode::Refusal:
            res.status = 422;
            res.set_content(R"({"detail":"unknown sampler"})", "application/json");
            return;
        case Mode::Garbage:
            res.set_content("<html>not json</html>", "text/html");
            return;
        case Mode::Hold:
            // Gives up m_mutex but keeps m_painting: the other endpoints go on answering while
            // further generation requests queue up.
            m_changed.wait(lock, [this] { return m_release; });
            res.status = 503;
            return;
        case Mode::Pictures:
            break;
        }
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const QString model = body.value(QStringLiteral("override_settings"))
                                  .toObject()
                                  .value(QStringLiteral("sd_model_checkpoint"))
                                  .toString();
        // The override outlasts this request: options reports this model until another request
        // names a different one.
        if (!model.isEmpty())
            m_model = model;
        // A missing or non-numeric field counts as 1, so batch_size 2 with n_iter 3 gives 6
        // pictures and n_iter 3 alone gives 3.
        const int count = body.value(QStringLiteral("batch_size")).toInt(1)
            * body.value(QStringLiteral("n_iter")).toInt(1);
        m_jobCount = count;
        m_interrupted = false;
        QJsonArray images;
        QJsonArray seeds;
        // The members themselves are the loop counters, so progress and waitForStep() can read the
        // position whenever m_mutex is free.
        for (m_jobNumber = 0; m_jobNumber < count && !m_interrupted; ++m_jobNumber) {
            for (m_step = 0; m_step < m_steps && !m_interrupted;) {
                // The step's time passes here with m_mutex released. An interrupt ends the wait
                // early, and the step is then not counted. The pace is read anew each round, so
                // setPace() also affects a running job.
                m_changed.wait_for(
                    lock, std::chrono::milliseconds(m_stepMilliseconds), [this] { return m_interrupted; });
                if (!m_interrupted)
                    ++m_step;
                m_changed.notify_all();
            }
            // Leaves before the unfinished picture is added: a job of 3 interrupted during its
            // second picture replies with the first one alone.
            if (m_interrupted)
                break;
            images.append(QString::fromLatin1(picture(m_jobNumber).toBase64()));
            seeds.append(qint64(5000 + m_jobNumber));
        }
        m_jobCount = 0;
        m_jobNumber = 0;
        m_step = 0;
        ++m_finished;
        m_changed.notify_all();
        // Seeds of its own choosing, as real servers report them.
        const QJsonObject info {{QStringLiteral("all_seeds"), seeds}};
        // The info field is JSON inside a JSON string, so a client has to parse a second time to
        // reach all_seeds. Picture 0 reports seed 5000, picture 1 seed 5001.
        const QJsonObject reply {
            {QStringLiteral("images"), images},
            {QStringLiteral("parameters"), body},
            {QStringLiteral("info"), QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))},
        };
        res.set_content(
            QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_painting;
    // Guards the state declared below it, which handlers share with the test thread; mutable so
    // that the const getters can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_release = false;
    Mode m_mode = Mode::Pictures;
    int m_steps = 1;
    int m_stepMilliseconds = 0;
    int m_jobCount = 0;
    int m_jobNumber = 0;
    int m_step = 0;
    bool m_interrupted = false;
    int m_interrupts = 0;
    int m_progressReads = 0;
    int m_finished = 0;
    QString m_model = QStringLiteral("default-model.safetensors");
    std::vector<std::string> m_paths;
    std::vector<QByteArray> m_bodies;
};
