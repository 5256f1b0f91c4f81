#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement. Parameters are numbered from 1 and columns from 0, as in
// SQLite; text travels as UTF-8.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *database, const char *sql);
    ~SqliteStatement();

    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bind(int index, qint64 value);
    void bind(int index, const QString &value);
    void bind(int index, const QByteArray &blob);
    void bind(int index, const std::optional<QString> &value);
    void bind(int index, const std::optional<qint64> &value);

    // True while a row is ready; false when done or failed (see failed()).
    bool step();
    // Runs a statement that returns no rows; false on failure.
    bool run();
    bool failed() const { return m_failed; }
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
};
