#pragma once

#include <QString>

// The outcome of a store operation: success, or a failure with a message fit for the user.
class StoreResult
{
public:
    static StoreResult success() { return StoreResult(QString()); }
    static StoreResult failure(QString message) { return StoreResult(std::move(message)); }

    bool ok() const { return m_message.isNull(); }
    explicit operator bool() const { return ok(); }
    const QString &errorMessage() const { return m_message; }

private:
    explicit StoreResult(QString message)
        : m_message(std::move(message))
    {
    }

    QString m_message;
};
