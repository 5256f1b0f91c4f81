#pragma once

#include "platform/WeakDelegate.h"
#include "platform/ui/AccessibleCollection.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class CollectionViewLayout;

// A scrolling collection of cells placed by a layout. Only the cells in sight exist; the others
// wait in pools under their reuse identifiers and are handed out again by dequeueReusableCell.
// Assistive technology sees it as a list of all its items, in sight or not.
class CollectionView : public ScrollView, public AccessibleCollection
{
    Q_OBJECT

public:
    using CellFactory = std::function<CollectionViewCell *()>;
    using SupplementaryFactory = std::function<CollectionReusableView *()>;
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

    // The collection takes a layout that has no parent.
    explicit CollectionView(CollectionViewLayout *layout = nullptr, QWidget *parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout *collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(CollectionViewLayout *layout);

    CollectionViewDataSource *dataSource() const { return m_dataSource.get(); }
    void setDataSource(CollectionViewDataSource *dataSource) { m_dataSource.reset(dataSource); }
    CollectionViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CollectionViewDelegate *delegate);

    void registerCell(const QString &identifier, CellFactory factory);
    template<typename Cell> void registerCell(const QString &identifier)
    {
        registerCell(identifier, [] { return static_cast<CollectionViewCell *>(new Cell); });
    }
    void registerSupplementaryView(
        const QString &kind, const QString &identifier, SupplementaryFactory factory);
    // A cell for the index path: a waiting one of that identifier, or a new one. Asking for an
    // identifier that was never registered is a programming fault and stops the application.
    CollectionViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath);
    template<typename Cell> Cell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
    {
        return qobject_cast<Cell *>(dequeueReusableCell(identifier, indexPath));
    }
    CollectionReusableView *dequeueReusableSupplementaryView(
        const QString &kind, const QString &identifier, const IndexPath &indexPath);

    // Asks the data source again for everything and lays the collection out at once.
    void reloadData();
    void reloadItems(const QList<IndexPath> &indexPaths);
    int numberOfSections() const { return static_cast<int>(m_itemCounts.size()); }
    int numberOfItemsInSection(int section) const { return m_itemCounts.value(section, 0); }

    CollectionViewCell *cellForItem(const IndexPath &indexPath) const
    {
        return m_visibleCells.value(indexPath);
    }
    QList<CollectionViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    CollectionReusableView *supplementaryView(const QString &kind, const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForItem(const QPoint &pointInContent) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath &indexPath) const;

    void scrollToItem(const IndexPath &indexPath, ScrollPosition position, bool animated);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }
    void selectItem(const IndexPath &indexPath);
    void deselectItem(const IndexPath &indexPath);

    QWidget *backgroundView() const { return m_backgroundView; }
    // Shown behind the cells, filling the bounds (an empty-state message); the collection owns it.
    void setBackgroundView(QWidget *view);

    // Prepares the layout and places the cells in sight now.
    void layoutSubviewsNow();
    // Taps a cell as the user would (for screens that select in code, and for tests).
    void tapItem(const IndexPath &indexPath);

    int accessibleItemCount() const override;
    QWidget *accessibleItemWidget(int index) const override;
    int accessibleIndexOfItemWidget(const QWidget *widget) const override;
    QString accessibleItemName(int index) const override;
    bool isAccessibleItemSelected(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void activateAccessibleItem(int index) override;
    bool canDeleteAccessibleItem(int index) const override;
    void deleteAccessibleItem(int index) override;

protected:
    // Gives back a cell that was dequeued but is not shown (after measuring it).
    void returnToPool(CollectionViewCell *cell);
    void didScroll() override;
    void didResize() override;
    void keyPressEvent(QKeyEvent *event) override;
    // Hooks for subclasses: before the data source is asked again for everything, and after the
    // cells in sight have been placed.
    virtual void willReloadData() { }
    virtual void didPlaceVisibleViews() { }

private:
    using SupplementaryKey = QPair<QString, IndexPath>;

    void countItems();
    void updateVisibleViews();
    void recycle(CollectionViewCell *cell);
    void recycle(CollectionReusableView *view, const QString &kind);
    void recycleAll();
    void handleTap(CollectionViewCell *cell);
    // The one item the Tab key reaches: the last one moved to or tapped, else the chosen one,
    // else the first.
    std::optional<IndexPath> keyboardItem() const;
    void applyKeyboardItem();
    std::optional<IndexPath> neighbourOf(const IndexPath &from, int key) const;
    // Items counted across sections, in order.
    std::optional<IndexPath> indexPathOfItem(int index) const;
    int itemOfIndexPath(const IndexPath &path) const;

    QPointer<CollectionViewLayout> m_layout;
    WeakDelegate<CollectionViewDataSource> m_dataSource;
    WeakDelegate<CollectionViewDelegate> m_delegate;
    QHash<QString, CellFactory> m_cellFactories;
    QHash<QString, SupplementaryFactory> m_supplementaryFactories; // kind + '/' + identifier
    QHash<QString, QList<CollectionViewCell *>> m_cellPool;
    QHash<QString, QList<CollectionReusableView *>> m_supplementaryPool;
    QHash<IndexPath, CollectionViewCell *> m_visibleCells;
    QHash<SupplementaryKey, CollectionReusableView *> m_visibleSupplementary;
    QList<int> m_itemCounts;
    QList<IndexPath> m_selected;
    std::optional<IndexPath> m_keyboardItem;
    QPointer<QWidget> m_backgroundView;
    // Names of items out of sight, read from a cell made for the purpose; kept until the next
    // reload, so that a screen reader walking a long list does not configure a cell per question.
    mutable QHash<IndexPath, QString> m_accessibleNames;
    bool m_allowsSelection = true;
    bool m_updating = false;
};
