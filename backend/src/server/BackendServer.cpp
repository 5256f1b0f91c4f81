/*
 * Runs the HTTP server and ties its addresses to the services behind them. start prepares storage
 * and services, registers the routes, binds the port and then listens on a thread of its own; stop
 * ends that thread and waits for it. Handlers run on pool workers and share the one Impl, which
 * owns the configuration, the services and the HTTP server. They turn requests into service calls
 * and the results into JSON, pictures, plain text or redirects. Long generations are the
 * exception: their reply is streamed while the job waits or runs, and losing the client cancels
 * the job.
 */
#include "server/BackendServer.h"

#include "async/AsyncTextToImageService.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CataloguePictures.h"
#include "generation/GenerationService.h"
#include "jobs/JobStore.h"
#include "jobs/BackendDatabase.h"
#include "links/LinkShortener.h"
#include "server/AccessLog.h"
#include "server/DeadlineHttpServer.h"
#include "server/ElasticThreadPool.h"
#include "server/GenerationForm.h"
#include "server/PublicUrl.h"
#include "storage/PictureStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QUuid>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <thread>

namespace {

const char *const kJson = "application/json; charset=utf-8";
// The id a client gives its generation, to ask for its progress or cancel it. Proxies in front of
// several backends route by it.
const char *const kJobIdHeader = "X-Generation-Id";

void setJson(httplib::Response &res, int status, const QByteArray &json)
{
    res.status = status;
    res.set_content(json.constData(), size_t(json.size()), kJson);
}

void setError(httplib::Response &res, int status, const QString &message)
{
    setJson(res, status, GenerationService::failure(message));
}

// Supplies the text for errors that the HTTP layer raises itself or that a handler leaves without
// a body. Statuses not listed get a general sentence with their number.
QString reasonFor(int status, qint64 maxBodyBytes)
{
    switch (status) {
    case 400:
        return QStringLiteral("The request could not be understood.");
    case 404:
        return QStringLiteral("Nothing is here.");
    case 405:
        return QStringLiteral("This address does not take that method.");
    case 408:
        return QStringLiteral("The request took too long to arrive.");
    case 413:
        // The limit is in bytes: 20,971,520 divided by 1,048,576 reads as 20 MiB.
        return QStringLiteral("The request is larger than the %1 MiB this server accepts.")
            .arg(maxBodyBytes / (1024 * 1024));
    case 414:
        return QStringLiteral("The address is too long.");
    default:
        return QStringLiteral("The server could not answer this request (HTTP %1).").arg(status);
    }
}

// The name this process's leases carry in the job store: where it runs, and which run it is.
QString ownerName()
{
    // Process numbers are reused, so host and number alone could match an earlier run. The first
    // eight hex digits of a new UUID tell the runs apart.
    return QStringLiteral("%1/%2/%3")
        .arg(QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// When the request began, per worker thread: set before routing, read by the access log.
thread_local std::chrono::steady_clock::time_point t_requestStart;

} // namespace

// Holds everything the server owns, in an order that matters. Services further down are
// constructed with references to those above, and members are destroyed in reverse, so dependants
// go before what they were given.
struct BackendServer::Impl
{
    // publicUrl and log are built from the config member, not from c, which has been moved from by
    // then. This works because config is declared first.
    explicit Impl(BackendConfig c)
        : config(std::move(c))
        , publicUrl(config.publicUrl)
        , log(config.logSink)
    {
    }

    bool prepare();
    void route();
    void streamReply(httplib::Response &res, std::shared_ptr<GenerationJob> job);
    QString base(const httplib::Request &req) const
    {
        // A request without a Host header passes an empty string here, and the bound port goes
        // along with it.
        return publicUrl.base(QString::fromStdString(req.get_header_value("Host")), port);
    }

    BackendConfig config;
    PublicUrl publicUrl;
    AccessLog log;
    std::optional<Catalogue> catalogue;
    std::unique_ptr<BackendDatabase> database;
    std::unique_ptr<JobStore> jobs;
    std::unique_ptr<PictureStore> pictures;
    std::unique_ptr<CataloguePictures> cataloguePictures;
    std::unique_ptr<LinkShortener> links;
    std::unique_ptr<GenerationService> generation;
    std::unique_ptr<AsyncTextToImageService> async;
    DeadlineHttpServer http;
    // Must be joined before Impl is destroyed, since destroying a joinable std::thread ends the
    // program; the server's destructor calls stop for that.
    std::thread thread;
    // Set by the listening thread and read by start, hence atomic.
    std::atomic<bool> listenReturned {false};
    // Set while the server stops: replies cut short then leave their jobs queued, not cancelled.
    std::atomic<bool> stopping {false};
    bool started = false;
    // Written before the listening thread starts and left alone afterwards, so handlers can read
    // it without a lock.
    int port = 0;
    QString error;
};

// Opens everything the routes depend on, from the data folder upwards. The first failure leaves
// its reason in error and returns false, with later members still null; the handlers do not check
// for that, so route must not follow a failed prepare.
bool BackendServer::Impl::prepare()
{
    if (config.dataDir.isEmpty()) {
        error = QStringLiteral("No data folder was given.");
        return false;
    }
    if (!QDir().mkpath(config.dataDir)) {
        error = QStringLiteral("Cannot create the data folder %1.").arg(config.dataDir);
        return false;
    }
    catalogue = Catalogue::load(&error);
    if (!catalogue)
        return false;
    database = BackendDatabase::open(config.database, config.dataDir, &error);
    if (!database)
        return false;
    // The lease is raised to at least one millisecond, so a zero or negative setting does not
    // produce a lease that has already run out.
    jobs = std::make_unique<JobStore>(
        *database, ownerName(), std::chrono::milliseconds(std::max(1, config.jobLeaseMilliseconds)));
    // SQLite lives under this backend's lock on the data folder: nobody else runs its jobs.
    if (!jobs->open(database->dialect() == BackendDatabase::Dialect::sqlite, &error))
        return false;
    pictures = std::make_unique<PictureStore>(config.dataDir + QStringLiteral("/images"));
    cataloguePictures = std::make_unique<CataloguePictures>(*catalogue, config.dataDir);
    links = std::make_unique<LinkShortener>(*database, config.dataDir + QStringLiteral("/links.tsv"));
    // The checks stop at the first failure, so error keeps the message of the store that failed.
    if (!pictures->open(&error) || !cataloguePictures->open(&error) || !links->open(&error))
        return false;
    // The generation service receives the prompt text of every catalogue style, wrapped in a
    // StyleLooks, so the catalogue has to be loaded before this point.
    QStringList styleTexts;
    for (const Catalogue::Style &style : catalogue->styles())
        styleTexts.append(style.prompt);
    generation = std::make_unique<GenerationService>(config, *pictures, *jobs, StyleLooks(styleTexts));
    // Built last because it takes references to both the catalogue and the generation service.
    async = std::make_unique<AsyncTextToImageService>(
        AsyncCredentials {config.asyncApiKey, config.asyncClientFlag}, *catalogue, *generation);
    return true;
}

// Sets the server's limits and registers its handlers. It runs once, before binding, so no request
// can meet a half-built table. The handlers capture this and run on several workers at a time.
void BackendServer::Impl::route()
{
    const size_t threads = size_t(std::max(4, config.workerThreads));
    // The maximum is never below the starting count. A command line with 64 lanes and 1000 queued
    // asks for 1088 workers, which lifts the default maximum of 1024 to 1088.
    const size_t maxThreads = size_t(std::max(config.maxWorkerThreads, int(threads)));
    // The library calls this factory when listening begins, after route has returned, so the
    // counts are captured by value. It takes ownership of the pool.
    http.new_task_queue = [threads, maxThreads] {
        return new ElasticThreadPool(threads, maxThreads, std::chrono::seconds(30));
    };
    // The read timeout starts anew with each read, so a client sending one byte every 9 seconds
    // would stay within the default 10. The deadline ends such a request after 30 seconds in
    // total.
    http.setRequestDeadline(std::chrono::milliseconds(config.requestTimeoutMilliseconds));
    http.set_read_timeout(config.readTimeoutSeconds, 0);
    http.set_write_timeout(config.writeTimeoutSeconds, 0);
    // An idle kept-alive connection still occupies a worker, so it is closed after 5 seconds
    // without a new request.
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(1000);
    http.set_payload_max_length(size_t(config.maxBodyBytes));
    http.set_tcp_nodelay(true);

    // Unhandled lets normal routing go on; this step just notes the time.
    http.set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        t_requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (config.accessLog) {
        http.set_logger([this](const httplib::Request &req, const httplib::Response &res) {
            const auto now = std::chrono::steady_clock::now();
            const double ms = t_requestStart.time_since_epoch().count() == 0
                ? 0.0
                : std::chrono::duration<double, std::milli>(now - t_requestStart).count();
            // A request the server could not even parse has no client address or start time.
            log.record(
                req.remote_addr.empty() ? QStringLiteral("-") : QString::fromStdString(req.remote_addr),
                QString::fromStdString(req.method), QString::fromStdString(req.path), res.status, ms);
            // The worker goes on to other connections. Without the reset, a later request that
            // fails to parse would be logged with the time since this one began.
            t_requestStart = {};
        });
    }
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request &, httplib::Response &res) {
            // A handler that wrote its own error keeps it, such as the 404 for an unknown
            // generation. Empty ones, such as a missing picture, get the standard text below.
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            setError(res, res.status, reasonFor(res.status, config.maxBodyBytes));
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The exception is not passed on, so its details stay out of the reply.
    http.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        setError(res, 500, QStringLiteral("The server ran into an error. Please try again."));
    });

    http.Get("/", [](const httplib::Request &, httplib::Response &res) {
        setJson(res, 200, R"({"service":"brisma-backend","status":"ok"})");
    });

    // Catalogues.
    auto catalogueReply = [](httplib::Response &res, const QByteArray &json) {
        res.set_header("Cache-Control", "public, max-age=300");
        setJson(res, 200, json);
    };
    // catalogueReply is a local of route and is captured by value, because requests arrive after
    // route has returned. The styles and ideas take the request's base, so their JSON can differ
    // between hosts.
    http.Get("/api/data/styles", [this, catalogueReply](const httplib::Request &req, httplib::Response &res) {
        catalogueReply(res, catalogue->stylesJson(base(req)));
    });
    http.Get("/api/data/prompts", [this, catalogueReply](const httplib::Request &, httplib::Response &res) {
        catalogueReply(res, catalogue->promptsJson());
    });
    http.Get("/api/data/enhancers", [this, catalogueReply](const httplib::Request &, httplib::Response &res) {
        catalogueReply(res, catalogue->enhancersJson());
    });
    http.Get("/api/data/ideas", [this, catalogueReply](const httplib::Request &req, httplib::Response &res) {
        catalogueReply(res, catalogue->ideasJson(base(req)));
    });

    // Generation. The reply is committed at once and carries a space every heartbeat while the
    // job waits or runs (JSON allows leading white space), so a client that gives up on a silent
    // connection keeps waiting however long the pictures take. A client that goes away cancels.
    http.Post(R"(/generate/v2/prompt/?)", [this](const httplib::Request &req, httplib::Response &res) {
        // The refusal goes out with status 200, so a client has to read the JSON to notice it.
        if (!req.is_multipart_form_data()) {
            setJson(res, 200,
                GenerationService::failure(QStringLiteral("The request must be a multipart form with the "
                                                          "fields prompt, engine, height, width, steps, "
                                                          "samples, cfg_scale, sampler and seed.")));
            return;
        }
        auto submitted = generation->submit(GenerationForm::fieldsOf(req), base(req),
            QString::fromStdString(req.get_header_value(kJobIdHeader)));
        // submit yields either a finished reply, which is sent as it stands, or a job to follow.
        if (const auto *refusal = std::get_if<GenerationService::Reply>(&submitted)) {
            setJson(res, refusal->status, refusal->json);
            return;
        }
        auto job = std::get<std::shared_ptr<GenerationJob>>(std::move(submitted));
        // A client that asks for it gets the job's id at once and fetches the result later: the
        // job then no longer depends on the connection (it is kept in the job store already).
        if (req.get_header_value("Prefer").find("respond-async") != std::string::npos) {
            // Returning from this branch skips streamReply, whose completion callback is what
            // cancels a job when the client disconnects.
            res.set_header(kJobIdHeader, job->id().toStdString());
            res.set_header("Cache-Control", "no-store");
            setJson(res, 202,
                QJsonDocument(QJsonObject {{QStringLiteral("success"), true}, {QStringLiteral("id"), job->id()},
                                  {QStringLiteral("state"), QStringLiteral("queued")}})
                    .toJson(QJsonDocument::Compact));
            return;
        }
        streamReply(res, std::move(job));
    });
    // The id must be 8 to 64 letters, digits or hyphens; a UUID written with hyphens has 36
    // characters and fits. Other forms match no route and get the general 404.
    http.Get(R"(/generate/v2/progress/([A-Za-z0-9-]{8,64}))",
        [this](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "no-store");
            const auto progress = generation->progress(QString::fromStdString(req.matches[1]));
            if (!progress) {
                setError(res, 404, QStringLiteral("No generation with this id is known here."));
                return;
            }
            setJson(res, 200, QJsonDocument(progress->toJson()).toJson(QJsonDocument::Compact));
        });
    http.Get(R"(/generate/v2/result/([A-Za-z0-9-]{8,64}))",
        [this](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "no-store");
            const auto result = generation->result(QString::fromStdString(req.matches[1]));
            if (!result) {
                setError(res, 404, QStringLiteral("No generation with this id is known here (any more)."));
                return;
            }
            // The stored reply keeps its own status, unlike the streamed one, which has to commit
            // to 200 beforehand.
            setJson(res, result->status, result->json);
        });
    http.Post(R"(/generate/v2/cancel/([A-Za-z0-9-]{8,64}))",
        [this](const httplib::Request &req, httplib::Response &res) {
            // The HTTP status is 200 and success is true either way; whether anything was
            // cancelled shows in the cancelled field alone.
            const bool cancelled = generation->cancel(QString::fromStdString(req.matches[1]));
            setJson(res, 200,
                QJsonDocument(
                    QJsonObject {{QStringLiteral("success"), true}, {QStringLiteral("cancelled"), cancelled}})
                    .toJson(QJsonDocument::Compact));
        });

    http.Post(R"(/api/v1/text2image/?)", [this](const httplib::Request &req, httplib::Response &res) {
        // Missing headers arrive as empty strings. The service gets the key, cookie and raw body
        // and decides the status itself.
        const AsyncTextToImageService::Reply reply
            = async->submit(QString::fromStdString(req.get_header_value("APIKEY")),
                QString::fromStdString(req.get_header_value("Cookie")), QByteArray::fromStdString(req.body),
                base(req));
        setJson(res, reply.status, reply.json);
    });

    // Pictures: only names the server made up match; anything else falls through to 404.
    http.Get(R"(/images/([a-z0-9][a-z0-9-]{0,79})\.png)",
        [this](const httplib::Request &req, httplib::Response &res) {
            const QString name = QString::fromStdString(req.matches[1]);
            // Generated pictures win over catalogue previews of the same name. An unknown name
            // also counts as catalogued at this point and is sorted out when the read fails.
            const bool catalogued = !pictures->contains(name);
            // The tag joins the name and the painter's version: name "a1" at version 3 would give
            // "a1-3" in quotes. Raising the version makes browsers fetch their pictures again once
            // they ask.
            const std::string etag = "\"" + req.matches[1].str() + "-"
                + std::to_string(CataloguePictures::painterVersion) + "\"";
            res.set_header("ETag", etag);
            // Generated pictures never change under their name; catalogue previews may, with the painter.
            res.set_header("Cache-Control",
                catalogued ? "public, max-age=86400" : "public, max-age=31536000, immutable");
            // The tag can be worked out from the name alone, so the picture's existence is checked
            // too; otherwise a name that does not exist could be answered with 304.
            if (req.get_header_value("If-None-Match") == etag
                && (pictures->contains(name) || cataloguePictures->isCataloguePicture(name))) {
                res.status = 304;
                return;
            }
            auto bytes = catalogued ? cataloguePictures->read(name) : pictures->read(name);
            if (!bytes) {
                res.status = 404;
                // Both headers were set before the read. Left in place, they would let caches keep
                // this 404 for a day.
                res.headers.erase("ETag");
                res.headers.erase("Cache-Control");
                return;
            }
            res.set_content(bytes->constData(), size_t(bytes->size()), "image/png");
        });

    // Link shortener.
    http.Get("/api-create.php", [this](const httplib::Request &req, httplib::Response &res) {
        // The long link may arrive without percent-encoding and carry its own "&": when "url" is
        // the first key, everything after it is the link.
        QString longLink;
        const std::string &target = req.target;
        const size_t query = target.find('?');
        // For a target ending in "?url=X&b=2" the link is "X&b=2", taken from the raw target
        // because parsed parameters would split it at the "&". The four characters after the "?"
        // are the key, so the link starts at query + 5. Percent-decoding leaves a "+" as it is.
        if (query != std::string::npos && target.compare(query + 1, 4, "url=") == 0)
            longLink = QUrl::fromPercentEncoding(QByteArray::fromStdString(target.substr(query + 5)));
        else
            longLink = QString::fromStdString(req.get_param_value("url"));
        QString problem;
        const auto code = links->shorten(longLink, &problem);
        if (!code) {
            res.status = 400;
            res.set_content(problem.toStdString(), "text/plain; charset=utf-8");
            return;
        }
        // The base must end in a slash, as "s/" is appended directly. The result is an address
        // that the next route answers.
        res.set_content(
            (base(req) + QStringLiteral("s/") + *code).toStdString(), "text/plain; charset=utf-8");
    });
    http.Get(R"(/s/([A-Za-z0-9]{1,16}))", [this](const httplib::Request &req, httplib::Response &res) {
        const auto link = links->resolve(QString::fromStdString(req.matches[1]));
        if (!link) {
            res.status = 404;
            return;
        }
        // A 302 is temporary, so browsers normally come back through this address instead of
        // remembering the destination.
        res.set_redirect(link->toStdString(), 302);
    });
}

// Sends a generation's reply in chunks. The library calls the provider repeatedly after this
// function has returned, so the callbacks hold the job by shared pointer and do not touch res.
// Status 200 leaves before the outcome is known, so a failed generation shows only in the JSON.
void BackendServer::Impl::streamReply(httplib::Response &res, std::shared_ptr<GenerationJob> job)
{
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    // A proxy that buffers would hold the heartbeats back.
    res.set_header("X-Accel-Buffering", "no");
    res.set_header(kJobIdHeader, job->id().toStdString());
    // At least one millisecond: with zero the wait could return at once and the loop would flood
    // the client with spaces.
    const auto heartbeat = std::chrono::milliseconds(std::max(1, config.heartbeatMilliseconds));
    GenerationService *service = generation.get();
    res.set_chunked_content_provider(
        kJson,
        [job, heartbeat, service](size_t, httplib::DataSink &sink) {
            // Each call waits up to one heartbeat. With the default of 5000 ms, a job that takes
            // 12 seconds sends two spaces and then the JSON.
            if (service->waitUntilOver(job, heartbeat)) {
                const QByteArray json = job->reply().json;
                const bool written = sink.write(json.constData(), size_t(json.size()));
                // done ends the chunked reply. After a failed write it is skipped, and returning
                // false makes the library drop the connection and report the reply as incomplete.
                if (written)
                    sink.done();
                return written;
            }
            return sink.write(" ", 1);
        },
        [job, service, this](bool completed) {
            // The client went away before the reply was out. A server that stops leaves the job
            // queued instead, for its next start or another backend.
            if (!completed && !stopping)
                service->cancel(job);
        });
}

BackendServer::BackendServer(BackendConfig config)
    : d(std::make_unique<Impl>(std::move(config)))
{
}

BackendServer::~BackendServer()
{
    stop();
}

// Works in strict order: services, routes, bind, thread. When it returns true the server is
// accepting connections; when it returns false, errorString gives the reason.
bool BackendServer::start()
{
    if (d->started) {
        d->error = QStringLiteral("A server can be started once; make a new one to start again.");
        return false;
    }
    // Set before anything can fail, so a failed start cannot be repeated on the same object
    // either.
    d->started = true;
    if (!d->prepare())
        return false;
    d->route();
    // Binding happens on the caller's thread, so a port in use is reported from start itself. With
    // port 0 configured, the result is the one the system chose.
    d->port = d->http.bindAndListen(d->config.host.toStdString(), d->config.port);
    if (d->port <= 0) {
        d->error = QStringLiteral("Cannot listen on %1:%2 (is the address right and the port free?).")
                       .arg(d->config.host)
                       .arg(d->config.port);
        return false;
    }
    d->thread = std::thread([this] {
        d->http.listen_after_bind();
        // Lets the wait below end even when listening fails before is_running has been seen as
        // true.
        d->listenReturned = true;
    });
    // stop() can only interrupt a server that has entered its accept loop: wait for that here.
    // It takes microseconds (the socket is already bound and listening).
    while (!d->http.is_running() && !d->listenReturned)
        std::this_thread::yield();
    if (d->listenReturned) {
        // Joining here leaves the thread not joinable, so the later stop from the destructor
        // returns at once.
        d->thread.join();
        d->error = QStringLiteral("The server stopped as soon as it started.");
        return false;
    }
    // Left until the server is known to be running, so a failed start does not set off any
    // painting.
    if (d->config.warmCatalogue)
        d->cataloguePictures->warmUp();
    return true;
}

// Blocks until the listening thread has ended. Without a running thread, after a failed start or
// an earlier stop, it does nothing.
void BackendServer::stop()
{
    if (!d->thread.joinable())
        return;
    // Must come before http.stop, which cuts replies short: their completion callbacks read this
    // flag and would otherwise cancel the jobs.
    d->stopping = true;
    d->http.stop();
    d->thread.join();
}

bool BackendServer::isRunning() const
{
    return d->thread.joinable() && d->http.is_running();
}

int BackendServer::port() const
{
    // Zero until start has bound the port.
    return d->port;
}

QUrl BackendServer::baseUrl() const
{
    QString host = d->config.host;
    if (host == QLatin1String("0.0.0.0") || host.isEmpty())
        host = QStringLiteral("127.0.0.1");
    // A colon marks an IPv6 address, which needs brackets to keep it apart from the port: "::1"
    // becomes "[::1]".
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return QUrl(QStringLiteral("http://%1:%2/").arg(host).arg(d->port));
}

QString BackendServer::errorString() const
{
    return d->error;
}
