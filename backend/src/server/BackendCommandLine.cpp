/*
 * Reads the program's options into a BackendConfig, checking ranges and addresses on the way.
 * Parsing stops at the first problem and returns its message with exit code 2; a request for help
 * returns the help text with exit code 0. The run flag is set in the last step, so an outcome from
 * any earlier return tells the caller to print the message and leave. Nothing here prints or ends
 * the process.
 */
#include "server/BackendCommandLine.h"

#include "async/AsyncCredentials.h"
#include "generation/EngineMap.h"
#include "jobs/BackendDatabase.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

namespace {

// Accepts a whole number from low to high, both included, so zero passes where low is 0. On
// failure out keeps its former value, and text that is empty or has trailing letters, such as
// "30s", fails in toInt.
bool positiveNumber(const QString &text, int low, int high, int *out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    *out = value;
    return true;
}

} // namespace

// Options are checked in a fixed order, so with several mistakes the first check that fails
// decides the message. Option defaults are strings that pass through the same range checks as
// typed values; a new default must lie within its own range.
BackendCommandLine::Outcome BackendCommandLine::parse(
    const QStringList &arguments, const QProcessEnvironment &environment)
{
    Outcome outcome;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The reference backend of Tolvane.Ai: catalogues, picture generation, pictures, the asynchronous "
        "text-to-image service and a link shortener, on one HTTP server.\n\n"
        "The asynchronous service's key and client flag are read from BRISMA_ASYNC_API_KEY and "
        "BRISMA_ASYNC_CLIENT_FLAG, or from the file given with --async-credentials (lines apiKey=... and "
        "clientFlag=...); without them that service answers 503.\n\n"
        "Diffusion servers: give --diffusion-server once per server (the sdapi/v1 JSON API, as served "
        "with --api). Each server takes one generation at a time; a generation goes to a free server, "
        "waits in the queue while all are busy, and moves to another server when one fails. A server "
        "that fails or stops answering is left alone for --diffusion-retry seconds. With --engine-map, "
        "each engine runs on the model the map names for it (a JSON object: engine id to model name, "
        "or to {\"model\": ..., \"defaults\": {...}}); engines it does not name are refused. While a "
        "generation waits or runs, its reply sends a space every few seconds, so clients keep waiting; "
        "behind a reverse proxy, turn off response buffering for /generate/.\n\n"
        "Jobs and short links are kept in a database: SQLite in the data folder, or, with --database "
        "postgresql://..., a PostgreSQL database that any number of backends share behind a plain "
        "round-robin proxy (progress, cancel, results and short links then work on every backend; see "
        "the backend README)."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption host(QStringLiteral("host"),
        QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"),
        QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port to listen on; 0 picks a free one (default 8787)."), QStringLiteral("port"),
        QStringLiteral("8787"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("Folder for pictures and short links (default: the user's data folder)."),
        QStringLiteral("folder"));
    const QCommandLineOption publicUrl(QStringLiteral("public-url"),
        QStringLiteral("Base of the addresses handed out (default: from each request's Host)."),
        QStringLiteral("url"));
    const QCommandLineOption diffusion(QStringLiteral("diffusion-server"),
        QStringLiteral("Forward generations to this diffusion server (its sdapi/v1 JSON API); give it once "
                       "per server."),
        QStringLiteral("url"));
    const QCommandLineOption diffusionTimeout(QStringLiteral("diffusion-timeout"),
        QStringLiteral("The longest one generation may take on a diffusion server, in seconds "
                       "(default 1800)."),
        QStringLiteral("seconds"), QStringLiteral("1800"));
    const QCommandLineOption diffusionRetry(QStringLiteral("diffusion-retry"),
        QStringLiteral("Seconds a failing diffusion server is left alone before it is tried again "
                       "(default 30)."),
        QStringLiteral("seconds"), QStringLiteral("30"));
    const QCommandLineOption engineMap(QStringLiteral("engine-map"),
        QStringLiteral("JSON file naming the diffusion servers' model for each engine."),
        QStringLiteral("file"));
    const QCommandLineOption credentials(QStringLiteral("async-credentials"),
        QStringLiteral("File with the asynchronous service's apiKey and clientFlag."),
        QStringLiteral("file"));
    const QCommandLineOption running(QStringLiteral("max-generations"),
        QStringLiteral("Generations painted here at once, without diffusion servers (default 2)."),
        QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption queued(QStringLiteral("max-queued"),
        QStringLiteral("Generations that may wait for a turn before the server answers "
                       "503 (default 8)."),
        QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("Keep jobs and short links in this PostgreSQL database (postgresql://...), shared with "
                       "other backends (default: SQLite in the data folder)."),
        QStringLiteral("address"));
    const QCommandLineOption lease(QStringLiteral("job-lease"),
        QStringLiteral("Seconds a job stays with a backend that stopped renewing it before another backend "
                       "takes it over (default 30)."),
        QStringLiteral("seconds"), QStringLiteral("30"));
    const QCommandLineOption keepResults(QStringLiteral("keep-results"),
        QStringLiteral("Days a finished generation's reply can be fetched again (default 7)."),
        QStringLiteral("days"), QStringLiteral("7"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not write the access log."));
    parser.addOptions({help, host, port, dataDir, publicUrl, diffusion, diffusionTimeout, diffusionRetry,
        engineMap, credentials, running, queued, database, lease, keepResults, quiet});

    // Returns a copy of the outcome with run still false. The config in it may be half filled and
    // must not be used.
    auto fail = [&](const QString &message) {
        outcome.message = message + QStringLiteral("\nRun brisma-backend --help for the options.\n");
        outcome.exitCode = 2;
        return outcome;
    };
    // parse is used rather than process because process would print and exit by itself, while here
    // the caller does both.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help is answered before any value is checked, so it works beside a port that is out of
    // range. An unknown option has already failed above.
    if (parser.isSet(help)) {
        outcome.message = parser.helpText();
        return outcome;
    }
    // An argument without an option is refused instead of ignored, so a mistyped option value does
    // not go unnoticed.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    // A reference, so the values below land directly in the outcome that is returned.
    BackendConfig &config = outcome.config;
    config.host = parser.value(host);
    // Zero is allowed here because it asks for a free port; the server learns the real one when it
    // binds.
    if (!positiveNumber(parser.value(port), 0, 65535, &config.port))
        return fail(QStringLiteral("The port must be a number from 0 to 65535."));
    // A given folder is made absolute against the current directory now, so a later change of
    // directory does not move the data.
    config.dataDir = parser.isSet(dataDir)
        ? QDir(parser.value(dataDir)).absolutePath()
        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/brisma-backend");
    // Left unset, the URL stays empty and addresses are built from each request's Host header.
    // Strict mode rejects malformed text instead of repairing it, and a bare host name fails
    // because it parses as a path with no host.
    if (parser.isSet(publicUrl)) {
        config.publicUrl = QUrl(parser.value(publicUrl), QUrl::StrictMode);
        const QString scheme = config.publicUrl.scheme();
        if (!config.publicUrl.isValid() || config.publicUrl.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return fail(QStringLiteral("The public URL must be a complete http or https address."));
    }
    for (const QString &value : parser.values(diffusion)) {
        const QUrl server(value, QUrl::StrictMode);
        const QString scheme = server.scheme();
        if (!server.isValid() || server.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return fail(QStringLiteral("The diffusion server must be a complete http or https address."));
        // A server given twice counts once. The list's size is used below as the number of
        // generations that can run at once, so a duplicate would inflate the worker count.
        if (!config.diffusionServers.contains(server))
            config.diffusionServers.append(server);
    }
    if (!positiveNumber(parser.value(diffusionTimeout), 1, 86400, &config.diffusionTimeoutSeconds))
        return fail(QStringLiteral("The diffusion timeout must be from 1 to 86400 seconds."));
    int retrySeconds = 0;
    if (!positiveNumber(parser.value(diffusionRetry), 1, 3600, &retrySeconds))
        return fail(QStringLiteral("The diffusion retry must be from 1 to 3600 seconds."));
    // The option is in seconds and the setting in milliseconds; the upper limit of 3600 becomes
    // 3,600,000, well within an int.
    config.diffusionRetryMilliseconds = retrySeconds * 1000;
    if (parser.isSet(engineMap)) {
        // This relies on the diffusion servers having been read above; moving the block up would
        // refuse valid command lines.
        if (config.diffusionServers.isEmpty())
            return fail(QStringLiteral("An engine map needs at least one --diffusion-server."));
        QString problem;
        config.engineMap = EngineMap::load(parser.value(engineMap), &problem);
        // An empty result means the file could not be used, and problem then holds the text to
        // show.
        if (!config.engineMap)
            return fail(problem);
    }
    if (!positiveNumber(parser.value(running), 1, 64, &config.maxRunningGenerations))
        return fail(QStringLiteral("The number of generations at once must be from 1 to 64."));
    if (!positiveNumber(parser.value(queued), 0, 1000, &config.maxQueuedGenerations))
        return fail(QStringLiteral("The number of waiting generations must be from 0 to 1000."));

    // An empty database setting stands for SQLite in the data folder, so the address is checked
    // only when the option is present.
    if (parser.isSet(database)) {
        config.database = parser.value(database);
        if (!BackendDatabase::isPostgresAddress(config.database))
            return fail(QStringLiteral("The database must be a postgresql:// address."));
    }
    int leaseSeconds = 0;
    if (!positiveNumber(parser.value(lease), 1, 3600, &leaseSeconds))
        return fail(QStringLiteral("The job lease must be from 1 to 3600 seconds."));
    // Same conversion as for the retry: the default of 30 seconds becomes 30,000 milliseconds.
    config.jobLeaseMilliseconds = leaseSeconds * 1000;
    int keepDays = 0;
    if (!positiveNumber(parser.value(keepResults), 1, 3650, &keepDays))
        return fail(QStringLiteral("The results must be kept from 1 to 3650 days."));
    // The product is computed in 64 bits from the first factor on. Seven days give 7 * 24 * 3600 =
    // 604,800 seconds.
    config.keepResultsSeconds = qint64(keepDays) * 24 * 3600;

    QString problem;
    // The file name is empty when the option was not given. Failure is reported through problem
    // alone, so the text is tested rather than the returned value.
    const AsyncCredentials secrets = AsyncCredentials::load(parser.value(credentials), environment, &problem);
    if (!problem.isEmpty())
        return fail(problem);
    config.asyncApiKey = secrets.apiKey;
    config.asyncClientFlag = secrets.clientFlag;

    // Every waiting or running generation holds a worker; keep plenty for everything else.
    const int lanes = config.diffusionServers.isEmpty() ? config.maxRunningGenerations
                                                        : int(config.diffusionServers.size());
    // With the defaults, 2 lanes + 8 queued + 24 spare give 34 workers. With one diffusion server
    // and no queue, 1 + 0 + 24 = 25 is raised to the floor of 32. The lanes are the servers when
    // there are some, because max-generations applies to painting done here.
    config.workerThreads = std::max(32, lanes + config.maxQueuedGenerations + 24);
    config.accessLog = !parser.isSet(quiet);
    config.warmCatalogue = true;
    // Set last, after every check has passed; each return above leaves it false.
    outcome.run = true;
    return outcome;
}
