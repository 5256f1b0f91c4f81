/*
 * Takes an exclusive flock by repeated non-blocking attempts, so that the wait can be bounded. The
 * descriptor is stored only once the lock is held, so m_fd is both the lock's state and what
 * unlock() and the destructor must give back.
 */
#include "platform/FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

FileLock::FileLock(QString lockFilePath)
    : m_path(std::move(lockFilePath))
{
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::lock(int timeoutMs)
{
    // Locking again does not count: one unlock() releases the file however often lock() succeeded.
    if (m_fd >= 0)
        return true;
    m_error.clear();
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error
            = QStringLiteral("Cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QStringLiteral("Cannot lock %1: %2")
                          .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        // Checked after an attempt has failed, so a timeout of 0 still tries once.
        if (waited.elapsed() >= timeoutMs) {
            m_error = QStringLiteral("%1 stayed locked by another process").arg(m_path);
            break;
        }
        // Another process holds it for the few milliseconds of one write.
        const timespec pause {0, 1'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return false;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Keeps a second unlock() from closing a descriptor number the process has since reused.
    m_fd = -1;
}
