#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <optional>

class CollectionReusableView;
class TableView;
class TableViewCell;

// Sizes a table's rows and headers and hears what the user chooses. Every requirement is optional;
// answers left empty use the table's own values.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual std::optional<int> heightForRowAt(TableView *tableView, const IndexPath &indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<int> heightForHeaderInSection(TableView *tableView, int section)
    {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // A header view for the section (dequeued from the table, or made here: the table then owns
    // it while it is in sight).
    virtual CollectionReusableView *viewForHeaderInSection(TableView *tableView, int section)
    {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void didSelectRowAt(TableView *tableView, const IndexPath &indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath)
    {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // Whether the screen lets the user delete the row, and deleting it as the screen's own control
    // does (assistive technology offers it as an action of the row).
    virtual bool canDeleteRowAt(TableView *tableView, const IndexPath &indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    virtual void deleteRowAt(TableView *tableView, const IndexPath &indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
};
