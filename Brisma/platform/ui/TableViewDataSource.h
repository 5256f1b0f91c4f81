#pragma once

#include "platform/ui/IndexPath.h"

class TableView;
class TableViewCell;

// Supplies a table's rows: how many there are per section and a configured cell for each.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView *tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    virtual TableViewCell *cellForRowAt(TableView *tableView, const IndexPath &indexPath) = 0;
};
