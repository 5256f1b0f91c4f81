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
    const QPointer<PromptHistoryViewModel> self(this);
    LocalDataManager::shared().clearPromptHistory([self, completion](bool done) {
        if (self && self->promptHistoryDataModelArr)
            self->promptHistoryDataModelArr->clear();
        if (completion)
            completion(done);
    });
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
