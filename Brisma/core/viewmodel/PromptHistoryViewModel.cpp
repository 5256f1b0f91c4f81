/*
 * Works on a copy of the stored history; clearing and undoing go through LocalDataManager first
 * and then bring the copy in line. Searching copies no entries: it keeps the positions that match,
 * rebuilt on demand when m_shownFrom differs from the history's size. That check cannot notice
 * other entries in the same number, so a new query or a swapped history has to set m_shownFrom to
 * -1, which no size equals.
 */
#include "core/viewmodel/PromptHistoryViewModel.h"

#include "store/LocalDataManager.h"

#include <QPointer>

PromptHistoryViewModel::PromptHistoryViewModel(QObject *parent)
    : QObject(parent)
    , promptHistoryDataModelArr(LocalDataManager::shared().getPromptHistory())
{
}

void PromptHistoryViewModel::clearHistory(const std::function<void(bool)> &completion)
{
    // The stored history, which may hold entries added since this snapshot was taken.
    auto stored = LocalDataManager::shared().getPromptHistory();
    if (stored && !stored->isEmpty())
        m_cleared = std::move(stored);
    else
        m_cleared.reset();
    const QPointer<PromptHistoryViewModel> self(this);
    LocalDataManager::shared().clearPromptHistory([self, completion](bool done) {
        if (self && self->promptHistoryDataModelArr)
            self->promptHistoryDataModelArr->clear();
        if (completion)
            completion(done);
    });
}

bool PromptHistoryViewModel::undoClear()
{
    if (!m_cleared)
        return false;
    const QList<PromptDataModel> cleared = std::move(*m_cleared);
    // Moving the value out leaves the optional engaged, so without this reset canUndoClear() would
    // stay true.
    m_cleared.reset();
    if (!LocalDataManager::shared().restorePromptHistory(cleared))
        return false;
    promptHistoryDataModelArr = LocalDataManager::shared().getPromptHistory();
    // Three entries cleared and restored are three again, which the size check alone could take
    // for unchanged.
    m_shownFrom = -1;
    return true;
}

void PromptHistoryViewModel::search(const QString &typed)
{
    m_query = PromptSearchQuery(typed);
    m_shownFrom = -1;
}

int PromptHistoryViewModel::shownCount() const
{
    return int(shownIndexes().size());
}

// row has to lie between 0 and shownCount() - 1, which also guarantees that the history is
// present.
const PromptDataModel &PromptHistoryViewModel::shownEntry(int row) const
{
    return promptHistoryDataModelArr->at(shownIndexes().at(row));
}

const QList<qsizetype> &PromptHistoryViewModel::shownIndexes() const
{
    const qsizetype size = promptHistoryDataModelArr ? promptHistoryDataModelArr->size() : 0;
    if (m_shownFrom == size)
        return m_shown;
    m_shown.clear();
    for (qsizetype i = 0; i < size; ++i) {
        if (m_query.matches(promptHistoryDataModelArr->at(i).prompt))
            m_shown.append(i);
    }
    m_shownFrom = size;
    return m_shown;
}
