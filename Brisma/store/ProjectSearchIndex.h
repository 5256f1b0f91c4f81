#pragma once

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class PromptSearchQuery;
class SqliteDatabase;

// Full-text indexes of the projects' prompts inside the projects file: one of words (a typed word
// begins a prompt's word) and one of every three characters (a run of Chinese, Japanese or
// Korean text anywhere inside a prompt). Triggers on the project table keep them in step with
// every add, change and delete, whichever program version makes them, so each only has to be
// built once: when a file written before it existed is first opened. The schema version stays
// as it is; older versions read the file as before.
class ProjectSearchIndex
{
public:
    enum class Preparation { alreadyThere, built, failed };

    // Adds the indexes the file lacks, filled with the stored projects, in one transaction. On
    // failure the file is left as it was and searching falls back to reading.
    static Preparation prepare(SqliteDatabase &database, QString *errorMessage = nullptr);
    // Whether the file has both indexes.
    static bool exists(SqliteDatabase &database);

    // The _id of every stored project whose prompt matches; absent when the file has no usable
    // index. An empty query matches every project.
    static std::optional<QSet<QUuid>> matchingProjects(
        SqliteDatabase &database, const PromptSearchQuery &query);
};
