#pragma once

#include <QString>

// An exclusive advisory lock between processes (and between separate opens in one process),
// held on a lock file beside the data it guards. The system releases it when the holder dies,
// so a killed process never leaves the data locked.
class FileLock
{
public:
    explicit FileLock(QString lockFilePath);
    ~FileLock();

    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits at most timeoutMs for a holder in another process to finish. False, with
    // errorString() set, when the lock file cannot be opened or the wait ran out.
    bool lock(int timeoutMs = 2000);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};
