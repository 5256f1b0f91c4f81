#pragma once

#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

// Short codes for long http(s) links, kept in a file in the data folder so that links handed out
// keep working after a restart. The same long link always gets the same code.
class LinkShortener
{
public:
    explicit LinkShortener(const QString &filePath);

    bool open(QString *error);
    // The code for a link, or nothing with a reason when the link is not acceptable or cannot be kept.
    std::optional<QString> shorten(const QString &longLink, QString *error);
    std::optional<QString> resolve(const QString &code) const;

    static constexpr int maxLinkLength = 4096;
    static bool isValidCode(const QString &code);

private:
    QString m_filePath;
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_byCode;
    QHash<QString, QString> m_byLink;
};
