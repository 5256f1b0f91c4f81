#include "store/ProjectSearchIndex.h"

#include "core/model/PromptSearchQuery.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

namespace {

const char *const indexName = "PromptStabilityData_search";

// An external-content index: it holds only the index, the prompts stay in their table.
// Accents and case are folded as the search field folds them.
const char *const indexSql = R"(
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

} // namespace

bool ProjectSearchIndex::exists(SqliteDatabase &database)
{
    SqliteStatement statement(
        database.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.bind(1, QString::fromLatin1(indexName));
    return statement.step();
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
    // Looked at again under the write lock: another process may be building it right now.
    if (!database.execute("BEGIN IMMEDIATE"))
        return fail();
    if (exists(database)) {
        database.execute("COMMIT");
        return Preparation::alreadyThere;
    }
    if (!database.execute(indexSql) || !database.execute("COMMIT"))
        return fail();
    return Preparation::built;
}

std::optional<QSet<QUuid>> ProjectSearchIndex::matchingProjects(
    SqliteDatabase &database, const PromptSearchQuery &query)
{
    SqliteStatement select(database.handle(),
        query.isEmpty() ? "SELECT _id FROM PromptStabilityData"
                        : "SELECT p._id FROM PromptStabilityData_search AS s "
                          "JOIN PromptStabilityData AS p ON p._key = s.rowid "
                          "WHERE PromptStabilityData_search MATCH ?");
    if (!select.isValid())
        return std::nullopt;
    if (!query.isEmpty())
        select.bind(1, query.fullTextExpression());
    QSet<QUuid> found;
    while (select.step())
        found.insert(QUuid::fromRfc4122(select.blob(0)));
    if (select.failed())
        return std::nullopt;
    return found;
}
