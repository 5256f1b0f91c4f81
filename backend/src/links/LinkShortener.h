#pragma once

#include <QString>
#include <optional>

class BackendDatabase;

// Short codes for long http(s) links, kept in the backend's database, so that links handed out
// keep working after a restart and resolve on every backend that shares the database. The same
// long link always gets the same code.
class LinkShortener
{
public:
    // `legacyFile`: the file earlier versions kept the links in ("code<TAB>link" lines); its links
    // are taken into the database when it is opened.
    explicit LinkShortener(BackendDatabase &database, QString legacyFile = {});

    bool open(QString *error);
    // The code for a link, or nothing with a reason when the link is not acceptable or cannot be kept.
    std::optional<QString> shorten(const QString &longLink, QString *error);
    std::optional<QString> resolve(const QString &code) const;

    static constexpr int maxLinkLength = 4096;
    static bool isValidCode(const QString &code);

private:
    bool importLegacyFile(QString *error);

    BackendDatabase &m_db;
    QString m_legacyFile;
};
