/*
 * Fills the public history list while constructing, through the shared LocalDataManager.
 */
#include "store/PromptHistoryViewModel.h"

#include "store/LocalDataManager.h"

PromptHistoryViewModel::PromptHistoryViewModel(QObject *parent)
    : QObject(parent)
    , promptHistoryDataModelArr(LocalDataManager::shared().getPromptHistory())
{
}
