#pragma once

#include "core/model/PromptDataModel.h"
#include "core/model/PromptSearchQuery.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

// The prompt history behind the history screen: a snapshot of the stored history taken when
// the model is made, newest first. An unreadable stored history reads as absent.
class PromptHistoryViewModel : public QObject
{
    Q_OBJECT

public:
    explicit PromptHistoryViewModel(QObject *parent = nullptr);

    std::optional<QList<PromptDataModel>> promptHistoryDataModelArr;

    // Removes the stored history and empties this list (an absent one stays absent), then calls
    // completion with true. The completion runs even when this model is gone by then.
    void clearHistory(const std::function<void(bool)> &completion);
    // Whether the last clear can still be undone (it removed entries, and no undo ran since).
    bool canUndoClear() const { return m_cleared.has_value(); }
    // Puts the cleared entries back, in the store and in this list; false when there is nothing
    // to undo or the history could not be written.
    bool undoClear();

    // Narrows the rows shown to the entries whose prompt matches the typed words; with no
    // words typed every entry is shown.
    void search(const QString &typed);
    const PromptSearchQuery &searchQuery() const { return m_query; }
    // The rows shown, in history order, each the index of its entry in the history.
    int shownCount() const;
    const PromptDataModel &shownEntry(int row) const;

private:
    const QList<qsizetype> &shownIndexes() const;

    PromptSearchQuery m_query;
    // What the last clear removed from the stored history.
    std::optional<QList<PromptDataModel>> m_cleared;
    // Worked out again whenever the history it was made from changed size (a clear).
    mutable QList<qsizetype> m_shown;
    mutable qsizetype m_shownFrom = -1;
};
