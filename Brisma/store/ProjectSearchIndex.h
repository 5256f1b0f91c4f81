#pragma once

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class PromptSearchQuery;
class SqliteDatabase;

// A full-text index of the projects' prompts inside the projects file. Triggers on the
// project table keep it in step with every add, change and delete, whichever program version
// makes them, so it only has to be built once: when a file written before the index existed is
// first opened. The schema version stays as it is; older versions read the file as before.
class ProjectSearchIndex
{
public:
    enum class Preparation { alreadyThere, built, failed };

    // Adds the index to the file when it has none, filled with the stored projects, in one
    // transaction. On failure the file is left as it was and searching falls back to reading.
    static Preparation prepare(SqliteDatabase &database, QString *errorMessage = nullptr);
    static bool exists(SqliteDatabase &database);

    // The _id of every stored project whose prompt matches; absent when the file has no usable
    // index. An empty query matches every project.
    static std::optional<QSet<QUuid>> matchingProjects(
        SqliteDatabase &database, const PromptSearchQuery &query);
};
