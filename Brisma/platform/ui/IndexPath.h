#pragma once

#include <QHashFunctions>

// The place of an item in a sectioned list: its section and its item (a table's row).
struct IndexPath
{
    int section = 0;
    int item = 0;

    int row() const { return item; }
    static IndexPath forRow(int row, int section = 0) { return {section, row}; }
    static IndexPath forItem(int item, int section = 0) { return {section, item}; }

    friend bool operator==(const IndexPath &a, const IndexPath &b) = default;
    friend bool operator<(const IndexPath &a, const IndexPath &b)
    {
        return a.section < b.section || (a.section == b.section && a.item < b.item);
    }
};

inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.item);
}
