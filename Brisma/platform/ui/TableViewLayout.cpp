/*
 * Stacks headers and rows from the top down with one running offset, using the heights the table
 * answers. A header of 30 and two rows of 44 put the rows at 30 and 74 and make the content 118
 * high.
 */
#include "platform/ui/TableViewLayout.h"

#include "platform/ui/TableView.h"

TableViewLayout::TableViewLayout(TableView *table)
    : CollectionViewLayout(table)
    , m_table(table)
{
}

void TableViewLayout::prepare()
{
    QList<CollectionViewLayoutAttributes> attributes;
    int top = 0;
    const int width = m_table->width();
    for (int section = 0; section < m_table->numberOfSections(); ++section) {
        const int header = m_table->heightForHeader(section);
        if (header > 0) {
            attributes.append(
                {IndexPath::forRow(0, section), QRect(0, top, width, header), sectionHeaderKind});
            top += header;
        }
        for (int row = 0; row < m_table->numberOfRowsInSection(section); ++row) {
            const IndexPath path = IndexPath::forRow(row, section);
            // A negative height would move the offset back and overlap rows; at 0 the row still
            // keeps its attributes.
            const int height = std::max(0, m_table->heightForRow(path));
            attributes.append({path, QRect(0, top, width, height), QString()});
            top += height;
        }
    }
    setAttributes(attributes);
    setContentSize(QSize(width, top));
}
