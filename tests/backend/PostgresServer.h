/*
 * Gives database tests a real PostgreSQL server to connect to. The constructor looks for the
 * programs, prepares the folder, then runs initdb and pg_ctl through run(); a step that fails
 * stores its reason in m_problem and ends the constructor early. Failure therefore shows only in
 * the object's state: a test asks isRunning() first, and isInstalled() and problem() if that is
 * false. On a running server, createDatabase() makes a database and returns the address to open it
 * with.
 */
#pragma once

#include "jobs/PostgresBackendDatabase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// A PostgreSQL server of the test's own: a cluster made with initdb in a temporary folder, listening
// on a free port of 127.0.0.1 only, stopped and removed when the object goes. Tests may run as root,
// which PostgreSQL refuses; the server then runs as the unprivileged user "nobody".
class PostgresServer
{
public:
    PostgresServer()
    {
        const QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Sorted as numbers, since by name 9 would come after 16. The loop overwrites m_bin at
        // each match, so the highest version that has initdb wins. A folder name that is no whole
        // number counts as 0 and comes first.
        std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        for (const QString &version : std::as_const(found)) {
            if (QFile::exists(versions.filePath(version + QStringLiteral("/bin/initdb"))))
                m_bin = versions.filePath(version + QStringLiteral("/bin"));
        }
        if (m_bin.isEmpty()) {
            m_problem = QStringLiteral("PostgreSQL's programs are not installed (/usr/lib/postgresql/*/bin/initdb; "
                                       "Debian package postgresql)");
            return;
        }
        if (!m_dir.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        // QTemporaryDir gives access to its owner alone, so under root the folder has to change
        // hands before initdb runs as nobody.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                m_problem = QStringLiteral("cannot hand the temporary folder to the user nobody");
                return;
            }
        }
        m_port = freePort();
        const QString data = m_dir.filePath(QStringLiteral("data"));
        // With trust the server asks for no password, which is why address() carries none. The
        // fixed locale and encoding keep sorting and text handling independent of the machine's
        // settings.
        if (!run(QStringLiteral("initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("brisma"), QStringLiteral("-A"),
                    QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                    QStringLiteral("--no-sync")}))
            return;
        // The socket goes into the temporary folder, where the server's user can write. With fsync
        // and full_page_writes off a system crash could cost data, which does not matter for a
        // cluster that is thrown away.
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories=%2 "
                                               "-c fsync=off -c full_page_writes=off -c max_connections=200")
                                    .arg(m_port)
                                    .arg(m_dir.path());
        // With -w, pg_ctl returns success only once the server accepts connections, and gives up
        // after 60 seconds, so m_running stands for a server that can be used.
        if (!run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                    QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                    QStringLiteral("start")}))
            return;
        m_running = true;
    }

    ~PostgresServer()
    {
        // The immediate mode skips the orderly shutdown, as the data is not needed again. Waiting
        // for the end still matters: m_dir deletes the folder right after this body, and the
        // server must be gone by then.
        if (m_running)
            run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                    QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }

    bool isRunning() const { return m_running; }
    // Only when the programs are missing may a test skip; anything else is a failure.
    bool isInstalled() const { return !m_bin.isEmpty(); }
    QString problem() const { return m_problem; }

    QString address(const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("postgresql://brisma@127.0.0.1:%1/%2").arg(m_port).arg(database);
    }

    // A fresh, empty database on this server.
    QString createDatabase(const QString &name)
    {
        // CREATE DATABASE needs a connection to a database that already exists, hence the default
        // address. The name enters the SQL unquoted, so it must be a plain lower-case identifier:
        // Jobs would be created as jobs while the returned address still said Jobs. The result is
        // empty if connecting or creating fails, for instance because the name is taken.
        QString error;
        auto admin = PostgresBackendDatabase::open(address(), &error);
        if (!admin || !admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name)).ok)
            return {};
        return address(name);
    }

private:
    // Binds to port 0, for which the kernel picks a free port, reads the choice back with
    // getsockname, and closes the socket so that PostgreSQL can bind to that port itself.
    static int freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        // The user nobody can enter this folder, which may not hold for the directory the test was
        // started in.
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = m_bin + u'/' + program;
        // What follows the -- is the program and its own arguments, so options such as -D reach
        // initdb or pg_ctl and are not read by runuser.
        if (::geteuid() == 0)
            process.start(QStringLiteral("runuser"), QStringList {QStringLiteral("-u"), QStringLiteral("nobody"),
                                                         QStringLiteral("--"), path}
                                                         + arguments);
        else
            process.start(path, arguments);
        // Waits up to five minutes. waitForFinished() also returns false if the program could not
        // be started, so that counts as a failure too. With the channels merged, the message
        // includes what the program wrote to its error output.
        if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            m_problem = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_problem;
    int m_port = 0;
    bool m_running = false;
};
