#pragma once

#include "core/model/PromptDataModel.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

// Keeps the prompt history in the preferences store under "promptHistoryData": the binary
// property-list encoding of the list of entries, newest first.
class LocalDataManager
{
public:
    // Seconds since 1970-01-01 UTC, with fraction.
    using Clock = std::function<double()>;

    static LocalDataManager &shared();

    // Puts a new entry for prompt at the front of the stored history. A stored history that
    // cannot be decoded is replaced by a history of this one entry. The whole read, insert and
    // write happens under the preferences file lock, so a command line adding at the same
    // time loses nothing.
    void savePromptToHistory(const QString &prompt);
    // The stored history in stored order; absent when nothing is stored or it cannot be decoded.
    std::optional<QList<PromptDataModel>> getPromptHistory() const;
    // Removes the stored history, then calls completion with true (the history screen's model
    // empties its own list there).
    void clearPromptHistory(const std::function<void(bool)> &completion);
    // Undoes a clear: puts the entries cleared back behind those added since, under the same
    // lock as an addition.
    bool restorePromptHistory(const QList<PromptDataModel> &cleared);

    static std::optional<QList<PromptDataModel>> decodeHistory(const QVariant &stored);
    static std::optional<QByteArray> encodeHistory(const QList<PromptDataModel> &history);

    // Tests set the time; nullptr brings the system clock back.
    void setClock(Clock clock);

private:
    LocalDataManager();

    Clock m_clock;
};
