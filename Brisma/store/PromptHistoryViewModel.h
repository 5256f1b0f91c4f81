#pragma once

#include "store/PromptDataModel.h"

#include <QList>
#include <QObject>
#include <optional>

// The prompt history behind the history screen: a snapshot of the stored history taken when
// the model is made, newest first. An unreadable stored history reads as absent.
class PromptHistoryViewModel : public QObject
{
    Q_OBJECT

public:
    explicit PromptHistoryViewModel(QObject *parent = nullptr);

    std::optional<QList<PromptDataModel>> promptHistoryDataModelArr;
};
