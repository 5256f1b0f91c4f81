#include "store/ProjectSearchIndex.h"

#include "core/model/PromptSearchQuery.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

namespace {

const char *const wordIndexName = "PromptStabilityData_search";
const char *const runIndexName = "PromptStabilityData_runs";

// An external-content index: it holds only the index, the prompts stay in their table.
// Accents and case are folded as the search field folds them.
const char *const wordIndexSql = R"(
CREATE VIRTUAL TABLE PromptStabilityData_search USING fts5(
    propmt, content='PromptStabilityData', content_rowid='_key',
    tokenize='unicode61 remove_diacritics 2');
CREATE TRIGGER PromptStabilityData_search_insert AFTER INSERT ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (rowid, propmt) VALUES (new._key, new.propmt);
END;
CREATE TRIGGER PromptStabilityData_search_delete AFTER DELETE ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
END;
CREATE TRIGGER PromptStabilityData_search_update AFTER UPDATE OF propmt ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_search (PromptStabilityData_search, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
    INSERT INTO PromptStabilityData_search (rowid, propmt) VALUES (new._key, new.propmt);
END;
INSERT INTO PromptStabilityData_search (PromptStabilityData_search) VALUES ('rebuild');
)";

// Chinese, Japanese and Korean put no spaces between words, so the word index sees a whole
// clause as one word. This second index holds every three characters of the prompts, which
// finds any run of three or more characters anywhere; shorter runs are looked for in the
// prompts themselves. Built into SQLite, so every program version that writes the file keeps
// it in step through the triggers.
const char *const runIndexSql = R"(
CREATE VIRTUAL TABLE PromptStabilityData_runs USING fts5(
    propmt, content='PromptStabilityData', content_rowid='_key',
    tokenize='trigram case_sensitive 0');
CREATE TRIGGER PromptStabilityData_runs_insert AFTER INSERT ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_runs (rowid, propmt) VALUES (new._key, new.propmt);
END;
CREATE TRIGGER PromptStabilityData_runs_delete AFTER DELETE ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_runs (PromptStabilityData_runs, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
END;
CREATE TRIGGER PromptStabilityData_runs_update AFTER UPDATE OF propmt ON PromptStabilityData BEGIN
    INSERT INTO PromptStabilityData_runs (PromptStabilityData_runs, rowid, propmt)
        VALUES ('delete', old._key, old.propmt);
    INSERT INTO PromptStabilityData_runs (rowid, propmt) VALUES (new._key, new.propmt);
END;
INSERT INTO PromptStabilityData_runs (PromptStabilityData_runs) VALUES ('rebuild');
)";

// The trigram index finds runs of at least this many characters.
constexpr int indexedRunLength = 3;

bool tableExists(SqliteDatabase &database, const char *name)
{
    SqliteStatement statement(
        database.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.bind(1, QString::fromLatin1(name));
    return statement.step();
}

qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

bool ProjectSearchIndex::exists(SqliteDatabase &database)
{
    return tableExists(database, wordIndexName) && tableExists(database, runIndexName);
}

ProjectSearchIndex::Preparation ProjectSearchIndex::prepare(SqliteDatabase &database, QString *errorMessage)
{
    if (exists(database))
        return Preparation::alreadyThere;
    const auto fail = [&] {
        if (errorMessage)
            *errorMessage = database.lastError();
        database.execute("ROLLBACK");
        return Preparation::failed;
    };
    // Looked at again under the write lock: another process may be building it right now. A
    // file indexed by words only (written before runs were indexed) gains the run index alone.
    if (!database.execute("BEGIN IMMEDIATE"))
        return fail();
    if (exists(database)) {
        database.execute("COMMIT");
        return Preparation::alreadyThere;
    }
    if (!tableExists(database, wordIndexName) && !database.execute(wordIndexSql))
        return fail();
    if (!tableExists(database, runIndexName) && !database.execute(runIndexSql))
        return fail();
    if (!database.execute("COMMIT"))
        return fail();
    return Preparation::built;
}

std::optional<QSet<QUuid>> ProjectSearchIndex::matchingProjects(
    SqliteDatabase &database, const PromptSearchQuery &query)
{
    // Every condition narrows the projects; all are bound as parameters.
    QStringList conditions;
    QStringList values;
    if (const QString words = query.fullTextExpression(); !words.isEmpty()) {
        conditions.append(QStringLiteral("p._key IN (SELECT rowid FROM PromptStabilityData_search "
                                         "WHERE PromptStabilityData_search MATCH ?)"));
        values.append(words);
    }
    QStringList indexedRuns;
    for (const QString &run : query.runs()) {
        if (codePoints(run) >= indexedRunLength) {
            indexedRuns.append(quoted(run));
        } else {
            conditions.append(QStringLiteral("instr(p.propmt, ?) > 0"));
            values.append(run);
        }
    }
    if (!indexedRuns.isEmpty()) {
        conditions.append(QStringLiteral("p._key IN (SELECT rowid FROM PromptStabilityData_runs "
                                         "WHERE PromptStabilityData_runs MATCH ?)"));
        values.append(indexedRuns.join(QLatin1Char(' ')));
    }
    QByteArray sql = "SELECT p._id FROM PromptStabilityData AS p";
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(QStringLiteral(" AND ")).toUtf8();

    SqliteStatement select(database.handle(), sql.constData());
    if (!select.isValid())
        return std::nullopt;
    for (qsizetype i = 0; i < values.size(); ++i)
        select.bind(int(i + 1), values.at(i));
    QSet<QUuid> found;
    while (select.step())
        found.insert(QUuid::fromRfc4122(select.blob(0)));
    if (select.failed())
        return std::nullopt;
    return found;
}
