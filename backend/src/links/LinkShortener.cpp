/*
 * Gives long web links short random codes and finds the links again, with all state in the table
 * brisma_links. open has to succeed first: it creates the table and takes over the links of an
 * older file, if one is named. shorten checks and normalises a link, then looks it up and inserts
 * it in turns until a code is known; resolve reads the link for a code. Several backends may do
 * this at once, and the table's unique columns, not a lock in this class, keep codes and links
 * from clashing.
 */
#include "links/LinkShortener.h"

#include "jobs/BackendDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Draws seven characters from an alphabet without the easily confused l, o, I, O, 0 and 1. sizeof
// counts the closing zero, so 57 - 1 leaves 56 characters and about 1.7 trillion codes. Uniqueness
// is left to the database.
QString newCode()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 7; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));
    return code;
}

} // namespace

LinkShortener::LinkShortener(BackendDatabase &database, QString legacyFile)
    : m_db(database)
    , m_legacyFile(std::move(legacyFile))
{
}

bool LinkShortener::isValidCode(const QString &code)
{
    // Wider than what newCode makes, as imported codes may have other lengths.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return pattern.match(code).hasMatch();
}

bool LinkShortener::open(QString *error)
{
    QString problem;
    // On PostgreSQL, two backends creating the table at the same moment can collide despite IF NOT
    // EXISTS. The lock makes them take turns and ends with the script's transaction. Every backend
    // must use the same number.
    const QString lock = m_db.dialect() == BackendDatabase::Dialect::postgres
        ? QStringLiteral("SELECT pg_advisory_xact_lock(72150002); ")
        : QString();
    // PRIMARY KEY and UNIQUE are what ON CONFLICT DO NOTHING relies on in the inserts below.
    if (!m_db.execScript(lock
                + QStringLiteral("CREATE TABLE IF NOT EXISTS brisma_links (code TEXT PRIMARY KEY, "
                                 "link TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL);"),
            &problem)) {
        if (error)
            *error = QStringLiteral("Cannot keep short links in %1 (%2).").arg(m_db.description(), problem);
        return false;
    }
    return importLegacyFile(error);
}

bool LinkShortener::importLegacyFile(QString *error)
{
    if (m_legacyFile.isEmpty())
        return true;
    QFile file(m_legacyFile);
    // A missing file counts as success. An existing one is left in place and read again at each
    // open, which changes nothing as known codes and links are skipped.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open the short links in %1.").arg(m_legacyFile);
        return false;
    }
    const QByteArray content = file.readAll();
    // One "code<TAB>link" a line; a last line cut short by a crash is left out.
    const qsizetype complete = content.lastIndexOf('\n') + 1;
    // For "a<TAB>x", a line break and "b", the break is at index 3, so 4 bytes are kept and "b" is
    // dropped. Without a break lastIndexOf gives -1 and nothing is kept. The empty piece after the
    // last break fails the field count.
    for (const QByteArray &line : content.left(complete).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        const QString code = QString::fromLatin1(fields[0]);
        const QString link = QString::fromUtf8(fields[1]);
        if (!isValidCode(code) || link.isEmpty())
            continue;
        const auto imported = m_db.exec(QStringLiteral("INSERT INTO brisma_links (code, link, created_at) "
                                                       "VALUES ($1, $2, %1) ON CONFLICT DO NOTHING")
                                            .arg(m_db.nowSql()),
            {code, link});
        // Lines inserted so far stay, and the next open goes through the file again.
        if (!imported.ok) {
            if (error)
                *error = QStringLiteral("Cannot keep short links in %1 (%2).").arg(m_db.description(), imported.error);
            return false;
        }
    }
    return true;
}

std::optional<QString> LinkShortener::shorten(const QString &longLink, QString *error)
{
    const QUrl url(longLink.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (longLink.size() > maxLinkLength || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (error)
            *error
                = QStringLiteral("Only complete http or https links of up to %1 characters can be shortened.")
                      .arg(maxLinkLength);
        return std::nullopt;
    }
    // Fully encoded, the link holds no white space or line breaks: safe in a Location header.
    const QString link = url.toString(QUrl::FullyEncoded);
    const QString insert = QStringLiteral("INSERT INTO brisma_links (code, link, created_at) VALUES ($1, $2, %1) "
                                          "ON CONFLICT DO NOTHING")
                               .arg(m_db.nowSql());
    // A link already kept (perhaps by another backend just now) keeps its code; a new code that
    // happens to be taken is drawn again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // An insert that did nothing also reports ok, so the code is only ever taken from this
        // query. A new link needs two rounds: the first finds nothing and inserts, the second
        // reads the code back. If another backend stored the link in between, its code is found
        // instead.
        const auto known = m_db.exec(QStringLiteral("SELECT code FROM brisma_links WHERE link = $1"), {link});
        if (known.ok && !known.rows.isEmpty())
            return known.rows.first().value(0).toString();
        if (!known.ok || !m_db.exec(insert, {newCode(), link}).ok)
            break;
    }
    if (error)
        *error = QStringLiteral("The short link could not be kept on the server.");
    return std::nullopt;
}

std::optional<QString> LinkShortener::resolve(const QString &code) const
{
    if (!isValidCode(code))
        return std::nullopt;
    // A database failure looks the same to the caller as an unknown code.
    const auto found = m_db.exec(QStringLiteral("SELECT link FROM brisma_links WHERE code = $1"), {code});
    if (!found.ok || found.rows.isEmpty())
        return std::nullopt;
    return found.rows.first().value(0).toString();
}
