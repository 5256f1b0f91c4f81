#pragma once

#include "platform/ui/CollectionReusableView.h"

// A section header or footer of a table, reusable like its cells.
class TableViewHeaderFooterView : public CollectionReusableView
{
    Q_OBJECT

public:
    explicit TableViewHeaderFooterView(QWidget *parent = nullptr)
        : CollectionReusableView(parent)
    {
    }
};
