#pragma once

#include "platform/ui/CollectionViewLayout.h"

class TableView;

// A table's layout: per section a header (when it has a height), then its rows stacked, each as
// wide as the table.
class TableViewLayout : public CollectionViewLayout
{
    Q_OBJECT

public:
    explicit TableViewLayout(TableView *table);
    void prepare() override;

private:
    TableView *m_table;
};
