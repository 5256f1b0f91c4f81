/*
 * Keeps projects, their pictures and the Trash in one SQLite file. open() decides whether the file
 * found is ours, sets a foreign or damaged one aside and brings an older one up to the current
 * structure. Changes go through write(), which owns the transaction; the changing methods refuse
 * to run outside it and report failure so that it rolls back. Project reads go through projects(),
 * which joins two queries under one transaction. Moving to the Trash only stamps a time, and the
 * library queries leave stamped rows out until restore() clears the stamp or emptyTrash() deletes
 * them.
 */
#include "store/ObjectStore.h"

#include "core/model/PromptComposer.h"
#include "platform/Diagnostics.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Each object type is a table whose integer key keeps the order objects were added in; a list
// of links is a table of (owner, position, target) rows. Positions only need to keep their
// order, so removing a link leaves a gap instead of renumbering the rest.
const char *const schemaSql = R"(
CREATE TABLE IF NOT EXISTS PromptStabilityData (
    _key INTEGER PRIMARY KEY,
    _id BLOB NOT NULL UNIQUE,
    cfgScale INTEGER NOT NULL,
    egine TEXT NOT NULL,
    height INTEGER NOT NULL,
    width INTEGER NOT NULL,
    propmt TEXT,
    sampler TEXT NOT NULL,
    steps INTEGER NOT NULL,
    isDraft INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ResultImage (
    _key INTEGER PRIMARY KEY,
    _id BLOB NOT NULL UNIQUE,
    imageName TEXT,
    seed INTEGER NOT NULL,
    url TEXT,
    date INTEGER);
CREATE TABLE IF NOT EXISTS TryTheseIdeasData (
    _key INTEGER PRIMARY KEY,
    _id BLOB NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS PromptStabilityData_resultImages (
    owner INTEGER NOT NULL REFERENCES PromptStabilityData(_key) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES ResultImage(_key) ON DELETE CASCADE,
    PRIMARY KEY (owner, position)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS PromptStabilityData_resultImages_target
    ON PromptStabilityData_resultImages(target);
CREATE TABLE IF NOT EXISTS TryTheseIdeasData_data (
    owner INTEGER NOT NULL REFERENCES TryTheseIdeasData(_key) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    target INTEGER NOT NULL REFERENCES PromptStabilityData(_key) ON DELETE CASCADE,
    PRIMARY KEY (owner, position)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS TryTheseIdeasData_data_target ON TryTheseIdeasData_data(target);
)";

// Version 2: a star on projects and pictures, and the time a project or a picture went to the
// Trash (milliseconds since 1970, UTC; NULL while it is in the library). Files of version 1 gain
// the columns with every row starred nowhere and in the library, so they read as before.
const char *const version2Sql = R"(
ALTER TABLE PromptStabilityData ADD COLUMN isFavourite INTEGER NOT NULL DEFAULT 0;
ALTER TABLE PromptStabilityData ADD COLUMN trashedAt INTEGER;
ALTER TABLE ResultImage ADD COLUMN isFavourite INTEGER NOT NULL DEFAULT 0;
ALTER TABLE ResultImage ADD COLUMN trashedAt INTEGER;
CREATE INDEX PromptStabilityData_trashed ON PromptStabilityData(trashedAt) WHERE trashedAt IS NOT NULL;
CREATE INDEX ResultImage_trashed ON ResultImage(trashedAt) WHERE trashedAt IS NOT NULL;
)";

// projects() reads these columns by number, from _key at 0 to trashedAt at 11, so a new column
// belongs at the end or the numbers there must change too. The trailing space lets a WHERE clause
// be joined on directly.
const char *const projectColumns = "SELECT _key, _id, cfgScale, egine, height, width, propmt, sampler, "
                                   "steps, isDraft, isFavourite, trashedAt FROM PromptStabilityData ";
// Only the pictures in the library: one in the Trash keeps its link (and so its place) until
// it is restored or the Trash is emptied.
const char *const imageColumns
    = "SELECT l.owner, r._id, r.imageName, r.seed, r.url, r.date, r.isFavourite, r.trashedAt "
      "FROM PromptStabilityData_resultImages AS l JOIN ResultImage AS r ON r._key = l.target ";

// Milliseconds since 1970 do not depend on the time zone, so stored times can be compared as plain
// integers in SQL. readTime is the inverse.
qint64 storedTime(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}

QDateTime readTime(qint64 stored)
{
    return QDateTime::fromMSecsSinceEpoch(stored, Qt::UTC);
}

// The 16 raw bytes of the id. Rows are found by comparing these bytes, so each lookup has to use
// the same form as the insert; fromRfc4122 turns them back when a row is read.
QByteArray idBytes(const QUuid &id)
{
    return id.toRfc4122();
}

// Expects six columns in a row from first on: _id, imageName, seed, url, date, isFavourite. The
// callers start at 0, 1 or 10; with 10, for example, the date is read from column 14. A trashedAt
// column after them is left to the caller.
ResultImage imageFromRow(const SqliteStatement &row, int first)
{
    ResultImage image(QUuid::fromRfc4122(row.blob(first)));
    image.imageName = row.optionalText(first + 1);
    image.seed = row.integer(first + 2);
    image.url = row.optionalText(first + 3);
    image.date = row.optionalInteger(first + 4);
    image.isFavourite = row.integer(first + 5) != 0;
    return image;
}

// Most projects share their engine and sampler names: one shared string each instead of one
// allocation per row.
class TextPool
{
public:
    // Returning the known string shares its buffer, because QString copies share their data until
    // one of them is changed. The text just read from the row is then dropped.
    QString text(const SqliteStatement &row, int column)
    {
        QString value = row.text(column);
        for (const QString &known : m_known) {
            if (known == value)
                return known;
        }
        // The limit keeps the search above short. With many different names, the 17th and later
        // ones are returned unshared, but each row still compares against 16 strings at most.
        if (m_known.size() < 16)
            m_known.append(value);
        return value;
    }

private:
    QList<QString> m_known;
};

std::optional<quint64> readUserVersion(SqliteDatabase &database)
{
    SqliteStatement statement(database.handle(), "PRAGMA user_version");
    if (!statement.step())
        return std::nullopt;
    // A negative stored number becomes a huge unsigned one, so a file with our tables and such a
    // version is refused as newer instead of being taken for an old one and migrated.
    return quint64(statement.integer(0));
}

std::optional<QStringList> tableNames(SqliteDatabase &database)
{
    SqliteStatement statement(database.handle(), "SELECT name FROM sqlite_master WHERE type = 'table'");
    QStringList names;
    while (statement.step())
        names.append(statement.text(0));
    // step() also returns false when reading breaks off. Without this check a failed read would
    // look like a file with no tables, and whatIsFound could take it for an empty file to be set
    // up.
    if (statement.failed())
        return std::nullopt;
    return names;
}

// What the file holds: nothing yet, so it can be set up; our tables, of whatever version; or
// something else, which open() sets aside.
enum class Found { empty, ours, notOurs };

// Files of ours always hold the object tables: they are made in the same transaction that
// stamps the version. Later versions may add tables of their own; a file without a version
// holds nothing but ours, else it is another program's.
Found whatIsFound(quint64 version, const QStringList &tables)
{
    static const QStringList objectTables {QStringLiteral("PromptStabilityData"),
        QStringLiteral("ResultImage"), QStringLiteral("PromptStabilityData_resultImages")};
    static const QStringList schemaTables = objectTables
        + QStringList {QStringLiteral("TryTheseIdeasData"), QStringLiteral("TryTheseIdeasData_data")};
    // A new file has neither tables nor a version. A version number without tables was stamped by
    // someone else, so it is not treated as empty.
    if (tables.isEmpty())
        return version == 0 ? Found::empty : Found::notOurs;
    for (const QString &table : objectTables) {
        if (!tables.contains(table))
            return Found::notOurs;
    }
    // Version 0 is what SQLite reports for a file nobody has stamped, so table names are the only
    // evidence. Our five tables plus one called notes make the file foreign at version 0, while
    // the same tables at version 2 are accepted as ours.
    if (version == 0) {
        for (const QString &table : tables) {
            if (!schemaTables.contains(table))
                return Found::notOurs;
        }
    }
    return Found::ours;
}

// Only these two codes speak about the contents of the file. Other errors, such as a locked file
// or a full disk, may pass, and must not cause the user's projects to be set aside.
bool isDamage(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// SQLite finds these files by adding the ending to the database's name, so they have to be copied,
// renamed and removed together with it.
const char *const companions[] = {"-journal", "-wal", "-shm"};

void removeWithCompanions(const QString &filePath)
{
    // QFile::remove just returns false for a file that does not exist, so this can be called
    // without knowing which of the four are there.
    QFile::remove(filePath);
    for (const char *companion : companions)
        QFile::remove(filePath + QLatin1String(companion));
}

// SQLite plays a journal found beside the file back into it when it first reads the file. That
// undoes a write cut short by a crash, but a journal that is not this file's (left from another
// file of the same name) writes another database's pages into it. Until the file has shown it is
// ours, a copy of the file and its journal as they were found is kept; its path, or empty when
// there was no journal (or no room for the copy).
QString keepAsFound(const QString &filePath)
{
    const QString journal = filePath + QStringLiteral("-journal");
    // size() is 0 for a missing file as well, so this covers both no journal and an empty one. An
    // empty database file has no contents worth keeping.
    if (QFileInfo(journal).size() == 0 || QFileInfo(filePath).size() == 0)
        return {};
    const QString copy = filePath + QStringLiteral(".as-found");
    // QFile::copy does not overwrite, so a copy left from an earlier run would make the new one
    // fail.
    removeWithCompanions(copy);
    if (QFile::copy(filePath, copy) && QFile::copy(journal, copy + QStringLiteral("-journal")))
        return copy;
    // One of the two copies may have succeeded. Half a pair is of no use, since the database
    // without its journal is not the state that was found.
    removeWithCompanions(copy);
    return {};
}

// Renames the file, with its journal, beside itself; the new name, or empty when it could not.
// With a copy as found, the copy is what is kept, and the file SQLite has read goes.
QString setAside(const QString &filePath, const QString &asFound)
{
    const QString stem = filePath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two files set aside within the same second get different names: if the stem ending in
    // 20250102-030405 is taken, the next tried are the same with -2 and then -3.
    QString target = stem;
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = stem + QStringLiteral("-%1").arg(number);
    const QString source = asFound.isEmpty() ? filePath : asFound;
    if (!QFile::rename(source, target))
        return {};
    // The journal has to follow the new name, or SQLite would no longer connect it with its
    // database. Left under the old name, it would be played into the new file started there.
    for (const char *companion : companions) {
        const QString path = source + QLatin1String(companion);
        if (QFileInfo::exists(path))
            QFile::rename(path, target + QLatin1String(companion));
    }
    // The copy has been kept under the new name, so the file that SQLite may already have altered
    // is removed, which frees the path for a new database.
    if (!asFound.isEmpty())
        removeWithCompanions(filePath);
    return target;
}

} // namespace

// Returns the opened store, or null with errorMessage filled in when the caller gave one. A file
// that is not ours does not end the attempt: it is moved away and a new one is started in its
// place, which the store then reports through m_setAsideMessage.
std::unique_ptr<ObjectStore> ObjectStore::open(const Configuration &configuration, QString *errorMessage)
{
    QString setAsideMessage;
    // The second round is for the new file after the first was set aside. Two rounds are the
    // limit, so a path that keeps yielding foreign contents cannot loop for ever or pile up files.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool notOurs = false;
        QString reason;
        // Has to come before openFound, because SQLite may play the journal back at its first read
        // and the state as found would then be gone.
        const QString asFound = keepAsFound(configuration.filePath);
        auto store = openFound(configuration, reason, notOurs, !asFound.isEmpty());
        // Covers success as well as failures that say nothing against the contents, such as a
        // locked file or a newer version. The file stays where it is in each of these cases, and
        // the copy is no longer needed.
        if (!notOurs) {
            if (!asFound.isEmpty())
                removeWithCompanions(asFound);
            if (store)
                store->m_setAsideMessage = setAsideMessage;
            else if (errorMessage)
                *errorMessage = QStringLiteral("The projects file %1 cannot be opened: %2")
                                    .arg(configuration.filePath, reason);
            return store;
        }
        store.reset();
        // openFound has closed its connection by the time it returns without a store. That matters
        // here, since some platforms refuse to rename a file that is still open.
        const QString target = setAside(configuration.filePath, asFound);
        if (target.isEmpty()) {
            if (errorMessage)
                *errorMessage
                    = QStringLiteral("The projects file %1 cannot be read (%2) and cannot be set aside.")
                          .arg(configuration.filePath, reason);
            return nullptr;
        }
        qCWarning(lcDiagnostics) << "The projects file" << configuration.filePath << "is not ours (" << reason
                                 << "); set aside as" << target;
        setAsideMessage
            = QStringLiteral("Your projects file could not be read, so it was kept, unchanged, as "
                             "%1 and a new one was started.")
                  .arg(QDir::toNativeSeparators(target));
    }
    // Reached only when the second round also found contents that are not ours and set them aside.
    if (errorMessage)
        *errorMessage = QStringLiteral("The projects file %1 cannot be opened.").arg(configuration.filePath);
    return nullptr;
}

// Opens and checks the file once. On failure it returns null with the cause in reason; notOurs
// becomes true only when the contents are to blame, which tells open() that the file may be moved
// away.
std::unique_ptr<ObjectStore> ObjectStore::openFound(
    const Configuration &configuration, QString &reason, bool &notOurs, bool journalFound)
{
    const auto fail = [&](const QString &why) -> std::unique_ptr<ObjectStore> {
        reason = why;
        return nullptr;
    };

    if (!QDir().mkpath(QFileInfo(configuration.filePath).absolutePath()))
        return fail(QStringLiteral("its folder cannot be made."));
    QString openError;
    auto database = SqliteDatabase::open(configuration.filePath, &openError);
    if (!database)
        return fail(openError);
    // Set before the first statement, so that a lock held by another process is waited for instead
    // of failing at once.
    database->setBusyTimeout(configuration.busyTimeoutMs);
    // SQLite applies foreign_keys to one connection and ignores it inside a transaction, so it is
    // switched on here at each opening. Without it the ON DELETE CASCADE rules do nothing, and
    // deleted projects would leave their link rows behind. FULL makes SQLite sync to disk at the
    // critical moments of a commit.
    if (!database->execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;")) {
        notOurs = isDamage(database->lastErrorCode());
        return fail(database->lastError());
    }
    // A journal played back may have left pages of another database in the file.
    if (journalFound) {
        // The check goes through the whole file, so it is made only when there was a journal. The
        // argument 1 stops it at the first problem; a sound file gives a single row reading ok.
        SqliteStatement check(database->handle(), "PRAGMA quick_check(1)");
        if (!check.step() || check.text(0) != QLatin1String("ok")) {
            notOurs = true;
            return fail(QStringLiteral("it is damaged"));
        }
    }

    // Nothing is written before the file is known to be ours. Empty, or ours from an older
    // version, it is set up under the write lock: another process may be doing the same.
    const auto examine = [&]() -> std::optional<std::pair<Found, quint64>> {
        const auto version = readUserVersion(*database);
        const auto tables = version ? tableNames(*database) : std::nullopt;
        if (!version || !tables) {
            // lastErrorCode belongs to the latest call on the connection, so it is read before
            // anything else is run. A busy or unreadable file leaves notOurs false and stays in
            // place.
            notOurs = isDamage(database->lastErrorCode());
            reason = database->lastError();
            return std::nullopt;
        }
        const Found found = whatIsFound(*version, *tables);
        if (found == Found::notOurs) {
            notOurs = true;
            reason = QStringLiteral("it holds another program's data");
            return std::nullopt;
        }
        // notOurs stays false here: the projects are good, only this version of the program does
        // not know their structure, so the file must not be moved.
        if (*version > configuration.schemaVersion) {
            reason = QStringLiteral("it was written by a newer version of the application (schema %1).")
                         .arg(*version);
            return std::nullopt;
        }
        return std::pair {found, *version};
    };

    // The first look takes no write lock. An up-to-date file, the usual case, is opened without
    // waiting for another process that is writing.
    auto found = examine();
    if (!found)
        return nullptr;
    if (found->first == Found::ours && found->second == configuration.schemaVersion)
        return withSearchIndex(std::move(database));

    // IMMEDIATE takes the write lock now instead of at the first change, so what the next look
    // finds stays true until the COMMIT.
    if (!database->execute("BEGIN IMMEDIATE"))
        return fail(database->lastError());
    // Another process may have set the file up while this one waited for the lock. If it did, the
    // version is now current: the tables exist already, the version 2 step is skipped and the same
    // version number is written again.
    found = examine();
    if (!found) {
        database->execute("ROLLBACK");
        return nullptr;
    }
    // The block is told the old version and runs inside the transaction, before the structure
    // changes. It is not called for a new file, nor for one that another process has just brought
    // up to date.
    if (found->first == Found::ours && found->second < configuration.schemaVersion
        && configuration.migrationBlock)
        configuration.migrationBlock(found->second);
    // Each step of the structure once, in order, in the same transaction as the new version:
    // a file is either wholly of its old version or wholly of the new one.
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(configuration.schemaVersion);
    // A new file gets the version 1 tables and then the version 2 step, so it ends with the same
    // structure as a migrated one. With a target of 2, files at 0 or 1 run the step and a file at
    // 2 skips it; running it twice would fail, because ADD COLUMN refuses a column that exists.
    const bool structured = database->execute(schemaSql)
        && (found->second >= 2 || configuration.schemaVersion < 2 || database->execute(version2Sql));
    if (!structured || !database->execute(setVersion.constData()) || !database->execute("COMMIT")) {
        // Taken before the ROLLBACK, which is a statement of its own and would replace the error
        // text.
        const QString why = database->lastError();
        database->execute("ROLLBACK");
        return fail(why);
    }
    return withSearchIndex(std::move(database));
}

std::unique_ptr<ObjectStore> ObjectStore::withSearchIndex(std::unique_ptr<SqliteDatabase> database)
{
    // Only a file known to be ours gets here: a file from before the index gains it once.
    QString indexError;
    // A missing index does not stop the file from opening. The outcome is kept in the store, and
    // searchProjects then gives no answer, which makes the projects list compare the prompts
    // itself.
    const auto searchIndex = ProjectSearchIndex::prepare(*database, &indexError);
    if (searchIndex == ProjectSearchIndex::Preparation::failed)
        qCWarning(lcDiagnostics).noquote() << "The projects file has no search index:" << indexError;
    auto store = std::unique_ptr<ObjectStore>(new ObjectStore(std::move(database)));
    store->m_searchIndex = searchIndex;
    return store;
}

ObjectStore::ObjectStore(std::unique_ptr<SqliteDatabase> database)
    : m_database(std::move(database))
{
}

ObjectStore::~ObjectStore() = default;

const QString &ObjectStore::filePath() const
{
    return m_database->filePath();
}

quint64 ObjectStore::storedSchemaVersion() const
{
    // Gives 0 when the version cannot be read, the same as for a file that was never stamped.
    return readUserVersion(*m_database).value_or(0);
}

// Runs block in one transaction: its changes are committed together when it returns success and
// undone together when it returns failure. A block therefore has to pass on the failure of each
// method it calls, or the rows written before that failure are kept.
StoreResult ObjectStore::write(const std::function<StoreResult()> &block)
{
    // SQLite has no nested BEGIN, and an inner COMMIT would end the outer write too early, so a
    // write inside a write is refused.
    if (m_inWrite)
        return StoreResult::failure(QStringLiteral("A write to the projects file is already under way."));
    if (!m_database->execute("BEGIN IMMEDIATE"))
        return failure(QStringLiteral("The projects file cannot be written"));
    // While this is set, requireWrite lets changes through, and the reading methods join the open
    // transaction instead of starting one.
    m_inWrite = true;
    StoreResult result = block();
    m_inWrite = false;
    // A COMMIT can itself fail, for example on a full disk, and may leave the transaction open.
    // The result then becomes a failure, so the ROLLBACK below ends it and the next write can
    // begin.
    if (result.ok() && !m_database->execute("COMMIT"))
        result = failure(QStringLiteral("The change could not be saved"));
    if (!result.ok())
        m_database->execute("ROLLBACK");
    return result;
}

StoreResult ObjectStore::requireWrite() const
{
    if (m_inWrite)
        return StoreResult::success();
    return StoreResult::failure(QStringLiteral("Projects can only be changed inside a write transaction."));
}

// Adds the latest SQLite error to what, so it must be called directly after the statement that
// failed. Refusals that SQLite knows nothing about, such as no row having matched, use
// StoreResult::failure instead.
StoreResult ObjectStore::failure(const QString &what) const
{
    return StoreResult::failure(QStringLiteral("%1: %2.").arg(what, m_database->lastError()));
}

StoreResult ObjectStore::add(const PromptStabilityData &project)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;

    // _key is left out so that SQLite assigns it, one above the highest in the table, which gives
    // the order of adding. trashedAt is left out too and stays NULL, so a new project starts in
    // the library.
    SqliteStatement insertProject(m_database->handle(),
        "INSERT INTO PromptStabilityData (_id, cfgScale, egine, height, width, propmt, sampler, steps, "
        "isDraft, isFavourite) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insertProject.bind(1, idBytes(project._id));
    insertProject.bind(2, project.cfgScale);
    insertProject.bind(3, project.egine);
    insertProject.bind(4, project.height);
    insertProject.bind(5, project.width);
    insertProject.bind(6, project.propmt);
    insertProject.bind(7, project.sampler);
    insertProject.bind(8, project.steps);
    insertProject.bind(9, qint64(project.isDraft));
    insertProject.bind(10, qint64(project.isFavourite));
    if (!insertProject.run())
        return failure(QStringLiteral("The project could not be saved"));
    // Has to be read before the first picture goes in: the value belongs to the connection, and
    // each later insert replaces it.
    const qint64 owner = sqlite3_last_insert_rowid(m_database->handle());

    SqliteStatement insertImage(m_database->handle(),
        "INSERT INTO ResultImage (_id, imageName, seed, url, date, isFavourite) VALUES (?, ?, ?, ?, ?, ?)");
    SqliteStatement insertLink(m_database->handle(),
        "INSERT INTO PromptStabilityData_resultImages (owner, position, target) VALUES (?, ?, ?)");
    // Positions start at 0 and follow the order of the list. Each picture becomes a new row, so
    // one whose _id is already stored breaks the UNIQUE rule and fails the whole call.
    for (qsizetype position = 0; position < project.resultImages.size(); ++position) {
        const ResultImage &image = project.resultImages.at(position);
        insertImage.bind(1, idBytes(image._id));
        insertImage.bind(2, image.imageName);
        insertImage.bind(3, image.seed);
        insertImage.bind(4, image.url);
        insertImage.bind(5, image.date);
        insertImage.bind(6, qint64(image.isFavourite));
        if (!insertImage.run())
            return failure(QStringLiteral("An image of the project could not be saved"));
        insertLink.bind(1, owner);
        insertLink.bind(2, qint64(position));
        insertLink.bind(3, qint64(sqlite3_last_insert_rowid(m_database->handle())));
        if (!insertLink.run())
            return failure(QStringLiteral("An image of the project could not be saved"));
    }
    return StoreResult::success();
}

// Deletes the project for good, whether or not it is in the Trash. Its link rows go by cascade,
// but the cascade runs from the links' side only, so the ResultImage rows stay.
StoreResult ObjectStore::deleteObject(const PromptStabilityData &project)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    SqliteStatement remove(m_database->handle(), "DELETE FROM PromptStabilityData WHERE _id = ?");
    remove.bind(1, idBytes(project._id));
    if (!remove.run())
        return failure(QStringLiteral("The project could not be deleted"));
    // Deleting nothing is no error to SQLite, so the row count is what shows that the id was
    // unknown.
    if (sqlite3_changes(m_database->handle()) == 0)
        return StoreResult::failure(QStringLiteral("The project is no longer stored."));
    return StoreResult::success();
}

// Unlinks a picture without moving it to the Trash: the link row goes and the ResultImage row
// stays. The caller's project is changed only once the stored link is gone.
StoreResult ObjectStore::removeResultImage(PromptStabilityData &project, qsizetype index)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    if (index < 0 || index >= project.resultImages.size())
        return StoreResult::failure(QStringLiteral("The project has no image at position %1.").arg(index));
    const auto owner = projectKey(project._id);
    if (!owner)
        return StoreResult::failure(QStringLiteral("The project is no longer stored."));

    // index counts the pictures shown, whereas stored positions have gaps and also cover pictures
    // in the Trash, so it cannot be used as a position directly.
    const auto position = shownPosition(*owner, index);
    if (!position)
        return StoreResult::failure(
            QStringLiteral("The stored project has no image at position %1.").arg(index));
    SqliteStatement remove(
        m_database->handle(), "DELETE FROM PromptStabilityData_resultImages WHERE owner = ? AND position = ?");
    remove.bind(1, *owner);
    remove.bind(2, *position);
    if (!remove.run())
        return failure(QStringLiteral("The image could not be removed"));
    project.resultImages.removeAt(index);
    return StoreResult::success();
}

// Turns an index among the shown pictures into the stored position. With links at 0, 1, 2 and 3
// and the picture at 1 in the Trash, the shown ones are 0, 2 and 3, so index 1 gives position 2.
// The filter and order must match those of the library queries, or the wrong picture would be
// unlinked.
std::optional<qint64> ObjectStore::shownPosition(qint64 owner, qsizetype index) const
{
    SqliteStatement select(m_database->handle(),
        "SELECT l.position FROM PromptStabilityData_resultImages AS l "
        "JOIN ResultImage AS r ON r._key = l.target "
        "WHERE l.owner = ? AND r.trashedAt IS NULL ORDER BY l.position LIMIT 1 OFFSET ?");
    select.bind(1, owner);
    select.bind(2, qint64(index));
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

// Stars or unstars all the given projects or fails at the first that is unknown or in the Trash;
// write() then undoes the ones before it.
StoreResult ObjectStore::setFavourite(const QList<QUuid> &projectIds, bool favourite)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    SqliteStatement update(m_database->handle(),
        "UPDATE PromptStabilityData SET isFavourite = ? WHERE _id = ? AND trashedAt IS NULL");
    for (const QUuid &id : projectIds) {
        update.bind(1, qint64(favourite));
        update.bind(2, idBytes(id));
        if (!update.run())
            return failure(QStringLiteral("The star could not be saved"));
        // SQLite counts a matched row even if its value stays the same, so starring a starred
        // project succeeds and 0 means that no such row is in the library.
        if (sqlite3_changes(m_database->handle()) == 0)
            return StoreResult::failure(QStringLiteral("The project is no longer in the library."));
    }
    return StoreResult::success();
}

StoreResult ObjectStore::setPictureFavourite(const QUuid &pictureId, bool favourite)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    SqliteStatement update(m_database->handle(),
        "UPDATE ResultImage SET isFavourite = ? WHERE _id = ? AND trashedAt IS NULL");
    update.bind(1, qint64(favourite));
    update.bind(2, idBytes(pictureId));
    if (!update.run())
        return failure(QStringLiteral("The star could not be saved"));
    // No row matched: the picture is unknown or already in the Trash.
    if (sqlite3_changes(m_database->handle()) == 0)
        return StoreResult::failure(QStringLiteral("The picture is no longer in the library."));
    return StoreResult::success();
}

// Only the project rows are stamped. Their pictures keep their own trashedAt, so restoring a
// project brings back the pictures it showed, while one deleted on its own before that stays
// deleted.
StoreResult ObjectStore::trashProjects(const QList<QUuid> &projectIds, const QDateTime &when)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    SqliteStatement update(m_database->handle(),
        "UPDATE PromptStabilityData SET trashedAt = ? WHERE _id = ? AND trashedAt IS NULL");
    for (const QUuid &id : projectIds) {
        update.bind(1, storedTime(when));
        update.bind(2, idBytes(id));
        if (!update.run())
            return failure(QStringLiteral("The project could not be moved to the Trash"));
        // The update skips rows already stamped, which protects the first time of deletion. An id
        // given twice therefore matches nothing the second time and fails the call.
        if (sqlite3_changes(m_database->handle()) == 0)
            return StoreResult::failure(QStringLiteral("The project is no longer in the library."));
    }
    return StoreResult::success();
}

StoreResult ObjectStore::trashResultImage(PromptStabilityData &project, qsizetype index, const QDateTime &when)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    if (index < 0 || index >= project.resultImages.size())
        return StoreResult::failure(QStringLiteral("The project has no image at position %1.").arg(index));
    // Finds the picture by its id instead of its position, and only if it is linked to this
    // project and the project itself is in the library. The link row is kept, so a restored
    // picture returns to its old place.
    SqliteStatement update(m_database->handle(),
        "UPDATE ResultImage SET trashedAt = ? WHERE _id = ? AND trashedAt IS NULL AND _key IN "
        "(SELECT l.target FROM PromptStabilityData_resultImages AS l "
        "JOIN PromptStabilityData AS p ON p._key = l.owner WHERE p._id = ? AND p.trashedAt IS NULL)");
    update.bind(1, storedTime(when));
    update.bind(2, idBytes(project.resultImages.at(index)._id));
    update.bind(3, idBytes(project._id));
    if (!update.run())
        return failure(QStringLiteral("The picture could not be moved to the Trash"));
    if (sqlite3_changes(m_database->handle()) == 0)
        return StoreResult::failure(QStringLiteral("The picture is no longer in the library."));
    project.resultImages.removeAt(index);
    return StoreResult::success();
}

// Clears the stamps of a batch. Rows are not counted here: an id that has since been deleted for
// good is passed over, and the others are still restored.
StoreResult ObjectStore::restore(const TrashBatch &batch)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    SqliteStatement project(
        m_database->handle(), "UPDATE PromptStabilityData SET trashedAt = NULL WHERE _id = ?");
    for (const QUuid &id : batch.projectIds) {
        project.bind(1, idBytes(id));
        if (!project.run())
            return failure(QStringLiteral("The project could not be restored"));
    }
    SqliteStatement picture(m_database->handle(), "UPDATE ResultImage SET trashedAt = NULL WHERE _id = ?");
    for (const QUuid &id : batch.pictureIds) {
        picture.bind(1, idBytes(id));
        if (!picture.run())
            return failure(QStringLiteral("The picture could not be restored"));
    }
    return StoreResult::success();
}

StoreResult ObjectStore::emptyTrash(const std::optional<QDateTime> &before, int *removed)
{
    if (auto allowed = requireWrite(); !allowed)
        return allowed;
    // The comparison below is strict: with a limit of 1000, an item stamped 999 goes and one
    // stamped 1000 stays. Without a date the largest integer serves as the limit, so the same
    // three statements empty everything.
    const qint64 limit = before ? storedTime(*before) : std::numeric_limits<qint64>::max();
    // The pictures of the projects that go, then the projects (their links go with them), then
    // the pictures deleted on their own (their links go with them too).
    const char *const steps[] = {
        "DELETE FROM ResultImage WHERE _key IN (SELECT l.target FROM PromptStabilityData_resultImages AS l "
        "JOIN PromptStabilityData AS p ON p._key = l.owner WHERE p.trashedAt IS NOT NULL AND p.trashedAt < ?)",
        "DELETE FROM PromptStabilityData WHERE trashedAt IS NOT NULL AND trashedAt < ?",
        "DELETE FROM ResultImage WHERE trashedAt IS NOT NULL AND trashedAt < ?",
    };
    int count = 0;
    // The order matters: the first statement finds the pictures through the link rows, and those
    // vanish as soon as the second one deletes the projects.
    for (int step = 0; step < 3; ++step) {
        SqliteStatement remove(m_database->handle(), steps[step]);
        remove.bind(1, limit);
        if (!remove.run())
            return failure(QStringLiteral("The Trash could not be emptied"));
        // Pictures that go with their project are not counted. One project with five pictures and
        // two pictures deleted on their own give 1 + 2 = 3. Links removed by cascade do not show
        // up in sqlite3_changes either.
        if (step > 0)
            count += sqlite3_changes(m_database->handle());
    }
    if (removed)
        *removed = count;
    return StoreResult::success();
}

bool ObjectStore::hasTrashedBefore(const QDateTime &before) const
{
    // Uses the same strict comparison as emptyTrash, so it tells whether that call would remove
    // anything for the same date, without taking the write lock. ?1 appears twice but is bound
    // once.
    SqliteStatement select(m_database->handle(),
        "SELECT EXISTS (SELECT 1 FROM PromptStabilityData WHERE trashedAt IS NOT NULL AND trashedAt < ?1) "
        "OR EXISTS (SELECT 1 FROM ResultImage WHERE trashedAt IS NOT NULL AND trashedAt < ?1)");
    select.bind(1, storedTime(before));
    // A failed read also gives false, so the caller sees it as nothing to remove.
    return select.step() && select.integer(0) != 0;
}

// Lists the Trash as whole projects and as single pictures whose project is still in the library.
// Both lists come out newest first, and both are empty when any part of the reading fails.
StoreResult ObjectStore::readTrash(TrashContents &contents) const
{
    contents = {};
    StoreResult outcome = StoreResult::success();
    // One transaction spans both queries, so an item moved by another process meanwhile is not
    // listed twice or missed. projects() tries a BEGIN of its own, which SQLite refuses inside an
    // open transaction, and so it leaves the COMMIT to this method.
    const bool ownTransaction = !m_inWrite && m_database->execute("BEGIN");
    QList<qint64> trashedAt;
    const auto projects = this->projects("WHERE trashedAt IS NOT NULL ORDER BY _key",
        "WHERE l.owner IN (SELECT _key FROM PromptStabilityData WHERE trashedAt IS NOT NULL) "
        "AND r.trashedAt IS NULL ORDER BY l.owner, l.position",
        {}, &outcome, nullptr, &trashedAt);
    // projects() adds one time for each project in the same order, so the two lists share their
    // index.
    for (qsizetype i = 0; i < projects.size(); ++i)
        contents.projects.append(TrashedProject {projects.at(i), readTime(trashedAt.at(i))});

    // A picture deleted on its own is left out while its project is in the Trash too; it appears
    // here again once the project has been restored.
    SqliteStatement pictures(m_database->handle(),
        "SELECT p._id, p.cfgScale, p.egine, p.height, p.width, p.propmt, p.sampler, p.steps, p.isDraft, "
        "p.isFavourite, r._id, r.imageName, r.seed, r.url, r.date, r.isFavourite, r.trashedAt "
        "FROM ResultImage AS r JOIN PromptStabilityData_resultImages AS l ON l.target = r._key "
        "JOIN PromptStabilityData AS p ON p._key = l.owner "
        "WHERE r.trashedAt IS NOT NULL AND p.trashedAt IS NULL ORDER BY r._key");
    while (pictures.step()) {
        // Each picture carries its own copy of the project, holding just that one picture. Columns
        // 0 to 9 are the project, 10 to 15 the picture and 16 the time it was deleted.
        PromptStabilityData owner(QUuid::fromRfc4122(pictures.blob(0)));
        owner.cfgScale = pictures.integer(1);
        owner.egine = pictures.text(2);
        owner.height = pictures.integer(3);
        owner.width = pictures.integer(4);
        owner.propmt = pictures.optionalText(5);
        owner.sampler = pictures.text(6);
        owner.steps = pictures.integer(7);
        owner.isDraft = pictures.integer(8) != 0;
        owner.isFavourite = pictures.integer(9) != 0;
        owner.resultImages.append(imageFromRow(pictures, 10));
        contents.pictures.append(TrashedPicture {std::move(owner), readTime(pictures.integer(16))});
    }
    // An earlier failure from projects() is kept, since it names the first thing that went wrong.
    if (pictures.failed() && outcome)
        outcome = failure(QStringLiteral("The Trash could not be read"));
    if (ownTransaction)
        m_database->execute("COMMIT");
    if (!outcome) {
        contents = {};
        return outcome;
    }
    const auto newestFirst = [](const auto &a, const auto &b) { return a.trashedAt > b.trashedAt; };
    // Projects deleted together share one time. The stable sort keeps them in the _key order of
    // the query, which is the order they were added in.
    std::stable_sort(contents.projects.begin(), contents.projects.end(), newestFirst);
    std::stable_sort(contents.pictures.begin(), contents.pictures.end(), newestFirst);
    return outcome;
}

// The table key for an id, or nothing when the project is unknown or in the Trash;
// removeResultImage treats both as no longer stored.
std::optional<qint64> ObjectStore::projectKey(const QUuid &id) const
{
    SqliteStatement select(
        m_database->handle(), "SELECT _key FROM PromptStabilityData WHERE _id = ? AND trashedAt IS NULL");
    select.bind(1, idBytes(id));
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

namespace {

// What the library shows: the projects and pictures that are not in the Trash.
const char *const allProjectsSql = "WHERE trashedAt IS NULL ORDER BY _key";
// Pictures of trashed projects are left out as well. The order by owner and then position is what
// projects() relies on to hand out the pictures in a single pass.
const char *const allImagesSql = "WHERE r.trashedAt IS NULL AND l.owner IN "
                                 "(SELECT _key FROM PromptStabilityData WHERE trashedAt IS NULL) "
                                 "ORDER BY l.owner, l.position";

} // namespace

QList<PromptStabilityData> ObjectStore::allPromptStabilityData() const
{
    // No outcome is passed, so a failed read is only logged, and the list holds whatever was read
    // before it. Callers that must tell this from an empty library use readAllPromptStabilityData.
    return projects(allProjectsSql, allImagesSql, nullptr);
}

StoreResult ObjectStore::readAllPromptStabilityData(QList<PromptStabilityData> &projects) const
{
    StoreResult outcome = StoreResult::success();
    projects = this->projects(allProjectsSql, allImagesSql, {}, &outcome);
    // projects() returns the rows read before an error; they are dropped so that a partial list is
    // not taken for the whole library.
    if (!outcome)
        projects.clear();
    return outcome;
}

// Reads the next projects after a key instead of skipping a number of rows, so projects added or
// deleted between two pages do not shift the later ones. With keys 1, 2, 4, 7 and 9 and a limit of
// 3, the first page ends at 4, and the second holds 7 and 9 and is the last.
StoreResult ObjectStore::readPromptStabilityDataPage(
    const ProjectsPage::Position &after, int limit, ProjectsPage &page) const
{
    StoreResult outcome = StoreResult::success();
    QList<qint64> keys;
    const auto bind = [&](SqliteStatement &statement) {
        statement.bind(1, after.key);
        // At least 1, because SQLite takes a negative LIMIT as no limit at all, and 0 would give a
        // page that makes no progress.
        statement.bind(2, qint64(std::max(limit, 1)));
    };
    // The picture query repeats the project query's condition, order and limit inside its
    // subquery, so both pick the same projects. A change to one has to be made to the other.
    page.projects = projects("WHERE _key > ?1 AND trashedAt IS NULL ORDER BY _key LIMIT ?2",
        "WHERE r.trashedAt IS NULL AND l.owner IN (SELECT _key FROM PromptStabilityData "
        "WHERE _key > ?1 AND trashedAt IS NULL ORDER BY _key LIMIT ?2) "
        "ORDER BY l.owner, l.position",
        bind, &outcome, &keys);
    if (!outcome) {
        page.projects.clear();
        return outcome;
    }
    // An empty page hands back the position it was given, so reading on from there later finds
    // projects added since.
    page.next = ProjectsPage::Position {keys.isEmpty() ? after.key : keys.last()};
    // A full page cannot tell whether more follow: six projects with a limit of 3 give two full
    // pages and then an empty one marked as the last.
    page.isLast = keys.size() < std::max(limit, 1);
    return outcome;
}

std::optional<PromptStabilityData> ObjectStore::promptStabilityData(const QUuid &id) const
{
    // The picture query does not check whether the project is in the Trash. If it is, the first
    // query finds no project, and projects() drops the pictures for lack of an owner.
    const auto found = projects("WHERE _id = ? AND trashedAt IS NULL",
        "WHERE r.trashedAt IS NULL AND l.owner = (SELECT _key FROM PromptStabilityData WHERE _id = ?) "
        "ORDER BY l.position",
        [&](SqliteStatement &statement) { statement.bind(1, idBytes(id)); });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Runs the two queries and joins them. projectSql must give rows in rising _key order and imageSql
// in rising owner order. bind is applied to both statements, so a parameter number has to mean the
// same in each. On an error the rows read so far are returned, and outcome, when given, says so.
QList<PromptStabilityData> ObjectStore::projects(const char *projectSql, const char *imageSql,
    const std::function<void(SqliteStatement &)> &bind, StoreResult *outcome, QList<qint64> *keysOut,
    QList<qint64> *trashedAtOut) const
{
    // One read transaction, so that both queries see the same state of a file the command line
    // may be writing to.
    const bool ownTransaction = !m_inWrite && m_database->execute("BEGIN");
    SqliteStatement projectRows(m_database->handle(), (QByteArray(projectColumns) + projectSql).constData());
    SqliteStatement imageRows(m_database->handle(), (QByteArray(imageColumns) + imageSql).constData());
    if (bind) {
        bind(projectRows);
        bind(imageRows);
    }

    QList<PromptStabilityData> result;
    QList<qint64> keys;
    TextPool names;
    while (projectRows.step()) {
        PromptStabilityData project(QUuid::fromRfc4122(projectRows.blob(1)));
        project.cfgScale = projectRows.integer(2);
        project.egine = names.text(projectRows, 3);
        project.height = projectRows.integer(4);
        project.width = projectRows.integer(5);
        // Projects stored before the None style's marker was kept off them show without it.
        project.propmt = projectRows.optionalText(6);
        if (project.propmt)
            project.propmt = PromptComposer::withoutNoneStyleMarker(*project.propmt);
        project.sampler = names.text(projectRows, 7);
        project.steps = projectRows.integer(8);
        project.isDraft = projectRows.integer(9) != 0;
        project.isFavourite = projectRows.integer(10) != 0;
        // Column 11 is NULL for a project in the library, so only readTrash, whose query picks
        // stamped rows, asks for it.
        if (trashedAtOut)
            trashedAtOut->append(projectRows.integer(11));
        keys.append(projectRows.integer(0));
        result.append(std::move(project));
    }

    // Both queries run in key order, so the images join their projects in one pass.
    qsizetype current = 0;
    // With keys 3, 5 and 8 and pictures owned by 3, 3 and 8, the first two go to index 0; then
    // current moves past 5, which has no pictures, and the last goes to index 2. current does not
    // move back, so pictures out of order would be lost.
    while (imageRows.step()) {
        const qint64 owner = imageRows.integer(0);
        while (current < keys.size() && keys.at(current) < owner)
            ++current;
        // No project is left for this picture, and later rows have the same or higher owners, so
        // the rest can be skipped.
        if (current == keys.size())
            break;
        if (keys.at(current) == owner)
            result[current].resultImages.append(imageFromRow(imageRows, 1));
    }
    // step() ends a loop in the same way at the last row and at an error, so both statements are
    // asked afterwards. This happens before the COMMIT below, which would replace the error text.
    if (projectRows.failed() || imageRows.failed()) {
        qCWarning(lcDiagnostics) << "Reading the projects failed:" << m_database->lastError();
        if (outcome)
            *outcome = failure(QStringLiteral("The projects could not be read"));
    }
    if (ownTransaction)
        m_database->execute("COMMIT");
    if (keysOut)
        *keysOut = std::move(keys);
    return result;
}

// The ids of the matching projects, or nothing when there is no usable index. The caller has to
// tell that from an empty set, which means that the search ran and found none. The set may be
// checked against any list, as MyProjectViewModel does with its loaded projects.
std::optional<QSet<QUuid>> ObjectStore::searchProjects(const PromptSearchQuery &query) const
{
    if (m_searchIndex == ProjectSearchIndex::Preparation::failed)
        return std::nullopt;
    return ProjectSearchIndex::matchingProjects(*m_database, query);
}

QList<ResultImage> ObjectStore::allResultImages() const
{
    // There is no condition on trashedAt or on links, so pictures in the Trash and pictures taken
    // off their project are returned too, in the order they were added.
    SqliteStatement rows(m_database->handle(),
        "SELECT _id, imageName, seed, url, date, isFavourite FROM ResultImage ORDER BY _key");
    QList<ResultImage> images;
    while (rows.step())
        images.append(imageFromRow(rows, 0));
    return images;
}
