// brisma-backend: the reference backend, one HTTP server for everything the application calls.
#include "server/BackendCommandLine.h"
#include "server/BackendServer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char *argv[])
{
    // Block the stop signals before any thread starts, so every thread inherits the mask and the
    // main thread alone receives them, synchronously, below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brisma-backend"));
    const BackendCommandLine::Outcome outcome
        = BackendCommandLine::parse(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!outcome.run) {
        std::fputs(qPrintable(outcome.message), outcome.exitCode == 0 ? stdout : stderr);
        return outcome.exitCode;
    }

    BackendServer server(outcome.config);
    if (!server.start()) {
        std::fprintf(stderr, "brisma-backend: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QStringList servers;
    for (const QUrl &url : outcome.config.diffusionServers)
        servers.append(url.toString(QUrl::RemoveUserInfo));
    std::fprintf(stderr, "brisma-backend: listening on %s (data in %s)%s\n",
        qPrintable(server.baseUrl().toString()), qPrintable(outcome.config.dataDir),
        servers.isEmpty() ? ""
                          : qPrintable(QStringLiteral(", forwarding generations to ")
                              + servers.join(QStringLiteral(", "))));

    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "brisma-backend: stopping (%s)\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    server.stop();
    return 0;
}
