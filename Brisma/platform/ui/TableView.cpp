/*
 * Presents a one-column table on top of CollectionView. The base class talks only to the Adapter,
 * which looks up the table's own data source and delegate on each call and passes requests on in
 * terms of rows and headers. Row heights come from the delegate, a fixed value, or measurement.
 * With an estimate set, heightForRow answers with the estimate until didPlaceVisibleViews has
 * measured the row and stored its height in m_measuredHeights, which is emptied on reload and when
 * the width changes.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/TableViewLayout.h"
#include "platform/ui/ToolkitColors.h"

// Speaks the collection's protocols on behalf of the table's data source and delegate.
class TableView::Adapter : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    explicit Adapter(TableView *table)
        : m_table(table)
    {
    }

    int numberOfSections(CollectionView *) override
    {
        // The source is looked up anew each time and may be absent, in which case the table is
        // simply empty.
        TableViewDataSource *source = m_table->tableDataSource();
        return source ? source->numberOfSections(m_table) : 0;
    }
    int numberOfItemsInSection(CollectionView *, int section) override
    {
        TableViewDataSource *source = m_table->tableDataSource();
        return source ? source->numberOfRowsInSection(m_table, section) : 0;
    }
    // The separator is set after the source has filled the cell, so it replaces whatever a reused
    // cell carried. The last row of a section gets none: with three rows, only rows 0 and 1 draw a
    // line.
    CollectionViewCell *cellForItemAt(CollectionView *, const IndexPath &indexPath) override
    {
        TableViewDataSource *source = m_table->tableDataSource();
        TableViewCell *cell = source ? source->cellForRowAt(m_table, indexPath) : nullptr;
        if (cell) {
            const bool last = indexPath.row() == m_table->numberOfRowsInSection(indexPath.section) - 1;
            // An invalid color means none was chosen, so the toolkit's current separator color
            // applies.
            const QColor color = m_table->m_separatorColor.isValid() ? m_table->m_separatorColor
                                                                     : ToolkitColors::current().separator;
            cell->setSeparator(m_table->m_separatorStyle == SeparatorStyle::SingleLine && !last, color,
                m_table->m_separatorInset);
        }
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElement(
        CollectionView *, const QString &kind, const IndexPath &indexPath) override
    {
        TableViewDelegate *delegate = m_table->tableDelegate();
        // Only section headers are supported; other kinds get no view.
        if (kind != CollectionViewLayout::sectionHeaderKind || !delegate)
            return nullptr;
        return delegate->viewForHeaderInSection(m_table, indexPath.section);
    }
    void didSelectItemAt(CollectionView *, const IndexPath &indexPath) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->didSelectRowAt(m_table, indexPath);
    }
    void willDisplayCell(CollectionView *, CollectionViewCell *cell, const IndexPath &indexPath) override
    {
        // The cast relies on cellForItemAt above, which hands out nothing but table cells.
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->willDisplayCell(m_table, static_cast<TableViewCell *>(cell), indexPath);
    }
    // Without a delegate no row can be deleted.
    bool canDeleteItemAt(CollectionView *, const IndexPath &indexPath) override
    {
        TableViewDelegate *delegate = m_table->tableDelegate();
        return delegate && delegate->canDeleteRowAt(m_table, indexPath);
    }
    void deleteItemAt(CollectionView *, const IndexPath &indexPath) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->deleteRowAt(m_table, indexPath);
    }
    // The scrolling callbacks pass the table itself, so the delegate does not deal with the
    // underlying scroll view.
    void scrollViewDidScroll(ScrollView *) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->scrollViewDidScroll(m_table);
    }
    void scrollViewWillBeginDragging(ScrollView *) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->scrollViewWillBeginDragging(m_table);
    }
    void scrollViewDidEndDragging(ScrollView *, bool willDecelerate) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->scrollViewDidEndDragging(m_table, willDecelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView *) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->scrollViewDidEndDecelerating(m_table);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView *) override
    {
        if (TableViewDelegate *delegate = m_table->tableDelegate())
            delegate->scrollViewDidEndScrollingAnimation(m_table);
    }

private:
    // Not owned: the table owns this adapter and passes itself in.
    TableView *m_table;
};

// The adapter is created in the initializer list so that it exists before the base class is given
// pointers to it.
TableView::TableView(QWidget *parent)
    : CollectionView(nullptr, parent)
    , m_adapter(std::make_unique<Adapter>(this))
{
    setObjectName(QStringLiteral("tableView"));
    CollectionView::setDataSource(m_adapter.get());
    CollectionView::setDelegate(m_adapter.get());
    setCollectionViewLayout(new TableViewLayout(this));
}

// m_adapter is destroyed before the base class destructor runs, so the base must let go of it here
// or it would be left with dangling pointers.
TableView::~TableView()
{
    CollectionView::setDataSource(nullptr);
    CollectionView::setDelegate(nullptr);
}

// Replaces only the table's own source. The base class keeps the adapter, which picks up the new
// source at its next call; nothing is reloaded here.
void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_tableDataSource.reset(dataSource);
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate.reset(delegate);
}

// Updates the rows on screen in place, without a reload. Other rows get the new style when
// cellForItemAt next supplies them, so the rule for the last row must stay the same in both
// places.
void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    for (CollectionViewCell *cell : visibleCells()) {
        auto *row = static_cast<TableViewCell *>(cell);
        const bool last = row->indexPath().row() == numberOfRowsInSection(row->indexPath().section) - 1;
        row->setSeparator(style == SeparatorStyle::SingleLine && !last,
            m_separatorColor.isValid() ? m_separatorColor : ToolkitColors::current().separator,
            m_separatorInset);
    }
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
{
    CollectionViewCell *cell = CollectionView::dequeueReusableCell(identifier, indexPath);
    auto *row = qobject_cast<TableViewCell *>(cell);
    // A cell of another type would break the casts elsewhere in this class, so a wrong
    // registration ends the program at once.
    if (!row)
        qFatal("The cell registered as \"%s\" is no table cell", qPrintable(identifier));
    return row;
}

void TableView::registerHeaderFooterView(const QString &identifier, HeaderFooterFactory factory)
{
    registerSupplementaryView(CollectionViewLayout::sectionHeaderKind, identifier,
        [factory] { return static_cast<CollectionReusableView *>(factory()); });
}

// A header belongs to a section, not a row, so it is addressed by row 0 of that section. The
// result is null when the view is of another type.
TableViewHeaderFooterView *TableView::dequeueReusableHeaderFooterView(const QString &identifier, int section)
{
    return qobject_cast<TableViewHeaderFooterView *>(dequeueReusableSupplementaryView(
        CollectionViewLayout::sectionHeaderKind, identifier, IndexPath::forRow(0, section)));
}

TableViewCell *TableView::cellForRow(const IndexPath &indexPath) const
{
    return static_cast<TableViewCell *>(cellForItem(indexPath));
}

// When several rows are selected, this is the first in the list the collection returns.
std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    const auto selected = indexPathsForSelectedItems();
    return selected.isEmpty() ? std::nullopt : std::optional<IndexPath>(selected.first());
}

void TableView::scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    scrollToItem(indexPath, position, animated);
}

int TableView::heightForHeader(int section)
{
    if (TableViewDelegate *delegate = tableDelegate()) {
        // Any value from the delegate wins, even 0; only an empty optional falls back to the
        // table's header height.
        if (const auto height = delegate->heightForHeaderInSection(this, section))
            return *height;
    }
    return m_sectionHeaderHeight;
}

// The delegate's answer overrides the table's row height, and either may be automaticDimension. A
// fixed height returns at once, an estimate avoids building cells, and only without an estimate is
// a cell created just to be measured.
int TableView::heightForRow(const IndexPath &indexPath)
{
    int height = m_rowHeight;
    if (TableViewDelegate *delegate = tableDelegate()) {
        if (const auto asked = delegate->heightForRowAt(this, indexPath))
            height = *asked;
    }
    if (height != automaticDimension)
        return height;
    if (m_estimatedRowHeight > 0) {
        // Measured heights hold for one width only, since text may wrap differently at another.
        // All are dropped when the width changes, and rows use the estimate again until
        // remeasured.
        if (m_measuredWidth != width()) {
            m_measuredHeights.clear();
            m_measuredWidth = width();
        }
        return m_measuredHeights.value(indexPath, m_estimatedRowHeight);
    }
    // The cell says how high it wants to be at the table's width; it goes back to the pool after.
    TableViewDataSource *source = tableDataSource();
    // Asks the source directly, not through the adapter, so this cell gets no separator settings.
    // Each call builds or reuses a cell, which makes this the costly path for long tables.
    TableViewCell *cell = source ? source->cellForRowAt(this, indexPath) : nullptr;
    if (!cell)
        return 44;
    const int measured = measuredHeight(cell);
    returnToPool(cell);
    // A cell that reports no usable height gets 44, as does a missing cell above.
    return measured > 0 ? measured : 44;
}

int TableView::measuredHeight(TableViewCell *cell) const
{
    // The width is set first because a size hint can depend on it; heightForWidth is preferred
    // when the cell supports it.
    cell->resize(width(), cell->height());
    return cell->hasHeightForWidth() ? cell->heightForWidth(width()) : cell->sizeHint().height();
}

// Heights are stored by index path, and after a reload the same path may stand for different
// content.
void TableView::willReloadData()
{
    m_measuredHeights.clear();
}

void TableView::didPlaceVisibleViews()
{
    if (m_rowHeight != automaticDimension || m_estimatedRowHeight <= 0)
        return;
    // Rows that came into sight are measured now; when one is not as high as its estimate, the
    // rows are placed again (and the rows that this brings into sight measured in turn).
    bool changed = false;
    for (CollectionViewCell *cell : visibleCells()) {
        const std::optional<IndexPath> path = indexPathForCell(cell);
        // Skipping rows already measured lets the repeated placing come to an end: each pass
        // records its rows before asking for another layout, so they cannot trigger one again.
        if (!path || m_measuredHeights.contains(*path))
            continue;
        const int measured = measuredHeight(static_cast<TableViewCell *>(cell));
        // A failed measurement is stored as the estimate, so it counts as unchanged and is not
        // retried. With an estimate of 60, a measured 60 or a failure leaves the layout alone,
        // while 80 causes a new one.
        const int height = measured > 0 ? measured : m_estimatedRowHeight;
        m_measuredHeights.insert(*path, height);
        changed = changed || height != m_estimatedRowHeight;
    }
    // Placing again waits until the loop is done, so one layout covers all changed rows and the
    // visible cells do not change while being walked.
    if (changed)
        layoutSubviewsNow();
}
