/*
 * Clears the prompt history or prints it, one entry per line with its local time in front. Entries
 * go to print() and notices to printError(), which keeps the two apart for a caller that reads the
 * entries. An empty history and a search without a hit are both reported as success.
 */
#include "cli/HistoryCommand.h"

#include "cli/ExitCode.h"
#include "core/model/PromptSearchQuery.h"
#include "store/LocalDataManager.h"

#include <QDateTime>

int HistoryCommand::run(bool clear, const QString &searchWords, ConsoleOutput &output)
{
    LocalDataManager &history = LocalDataManager::shared();
    if (clear) {
        history.clearPromptHistory([](bool) {});
        output.printError(QStringLiteral("The prompt history was cleared."));
        return ExitCode::success;
    }

    const std::optional<QList<PromptDataModel>> entries = history.getPromptHistory();
    if (!entries || entries->isEmpty()) {
        output.printError(QStringLiteral("The prompt history is empty."));
        return ExitCode::success;
    }
    const PromptSearchQuery query(searchWords);
    bool printed = false;
    for (const PromptDataModel &entry : *entries) {
        if (!query.matches(entry.prompt))
            continue;
        printed = true;
        // timeStamp counts seconds and Qt expects milliseconds, so 1.5 becomes 1500.
        const QDateTime sent = QDateTime::fromMSecsSinceEpoch(qint64(entry.timeStamp * 1000.0));
        QString prompt = entry.prompt;
        // One entry per line, whatever line breaks the prompt holds.
        prompt.replace(QLatin1Char('\n'), QLatin1Char(' '));
        output.print(sent.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + prompt);
    }
    // Reached with entries in the history, so nothing printed means that the search words excluded
    // them all.
    if (!printed)
        output.printError(QStringLiteral("No prompt in the history has \"%1\".").arg(searchWords));
    return ExitCode::success;
}
