#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QColor>
#include <memory>

// A vertical list of full-width rows in sections, with optional section headers, separators and
// a background view for when it is empty. Rows have the table's row height, the delegate's, or
// (automaticDimension) the height their cell asks for at the table's width. With an estimated row
// height as well, a row takes the estimate until it first comes into sight and is measured then,
// so a long list opens without building a cell for every row.
class TableView : public CollectionView
{
    Q_OBJECT

public:
    static constexpr int automaticDimension = -1;
    enum class SeparatorStyle { None, SingleLine };
    using HeaderFooterFactory = std::function<TableViewHeaderFooterView *()>;

    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    TableViewDataSource *tableDataSource() const { return m_tableDataSource.get(); }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDelegate *tableDelegate() const { return m_tableDelegate.get(); }
    void setDelegate(TableViewDelegate *delegate);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }
    int estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(int height) { m_estimatedRowHeight = height; }
    int sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(int height) { m_sectionHeaderHeight = height; }
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    int separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(int left) { m_separatorInset = left; }

    TableViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath);
    template<typename Cell> Cell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
    {
        return qobject_cast<Cell *>(dequeueReusableCell(identifier, indexPath));
    }
    void registerHeaderFooterView(const QString &identifier, HeaderFooterFactory factory);
    TableViewHeaderFooterView *dequeueReusableHeaderFooterView(const QString &identifier, int section);

    int numberOfRowsInSection(int section) const { return numberOfItemsInSection(section); }
    TableViewCell *cellForRow(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated);

    // Heights as the layout uses them.
    int heightForRow(const IndexPath &indexPath);
    int heightForHeader(int section);

protected:
    void willReloadData() override;
    void didPlaceVisibleViews() override;

private:
    class Adapter;
    friend class Adapter;

    int measuredHeight(TableViewCell *cell) const;

    std::unique_ptr<Adapter> m_adapter;
    WeakDelegate<TableViewDataSource> m_tableDataSource;
    WeakDelegate<TableViewDelegate> m_tableDelegate;
    int m_rowHeight = 44;
    int m_estimatedRowHeight = 0;
    int m_sectionHeaderHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor;
    int m_separatorInset = 16;
    QHash<IndexPath, int> m_measuredHeights; // rows seen so far, at m_measuredWidth
    int m_measuredWidth = -1;
};
