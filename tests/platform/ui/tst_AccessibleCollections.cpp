#include "platform/ui/AccessibleAnnouncer.h"
#include "platform/ui/AccessibleCollectionItem.h"
#include "platform/ui/AccessibleMarks.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ViewAnimation.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

class LabelCell : public CollectionViewCell
{
public:
    LabelCell()
    {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
    }
    QLabel *label;
};

// A hundred squares of 100 points, three by three in sight; the even ones may be deleted.
class Words : public QObject, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
public:
    QStringList words;
    QList<IndexPath> tapped;

    int numberOfItemsInSection(CollectionView *, int) override { return int(words.size()); }
    CollectionViewCell *cellForItemAt(CollectionView *view, const IndexPath &path) override
    {
        auto *cell = static_cast<LabelCell *>(view->dequeueReusableCell(QStringLiteral("Cell"), path));
        cell->label->setText(words.at(path.item));
        return cell;
    }
    std::optional<QSizeF> sizeForItemAt(CollectionView *, CollectionViewFlowLayout *, const IndexPath &) override
    {
        return QSizeF(100, 100);
    }
    void didSelectItemAt(CollectionView *, const IndexPath &path) override { tapped << path; }
    bool canDeleteItemAt(CollectionView *, const IndexPath &path) override { return path.item % 2 == 0; }
    void deleteItemAt(CollectionView *view, const IndexPath &path) override
    {
        words.removeAt(path.item);
        view->reloadData();
    }
};

QList<QAccessibleInterface *> itemsOf(QAccessibleInterface *list)
{
    QList<QAccessibleInterface *> items;
    for (int index = 0; index < list->childCount(); ++index) {
        QAccessibleInterface *child = list->child(index);
        if (child && child->role() == QAccessible::ListItem)
            items.append(child);
    }
    return items;
}

// Writes down the accessible name a widget has each time it is shown.
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QWidget *widget, QStringList *shown)
        : m_shown(shown)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_shown->append(static_cast<QWidget *>(watched)->accessibleName());
        return false;
    }

private:
    QStringList *m_shown;
};

} // namespace

// A collection that draws only the cells in sight is still, to a screen reader, a list of all its
// items: counted, named, selected and used as the screen offers.
class tst_AccessibleCollections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ViewAnimation::setAnimationsEnabled(false);
        m_words = std::make_unique<Words>();
        for (int index = 0; index < 100; ++index)
            m_words->words << QStringLiteral("word %1").arg(index);
        auto *layout = new CollectionViewFlowLayout;
        layout->setMinimumLineSpacing(0);
        layout->setMinimumInteritemSpacing(0);
        m_view = std::make_unique<CollectionView>(layout);
        m_view->setAccessibleName(QStringLiteral("Words"));
        m_view->registerCell<LabelCell>(QStringLiteral("Cell"));
        m_view->setDataSource(m_words.get());
        m_view->setDelegate(m_words.get());
        m_view->resize(300, 300);
        m_view->show();
        m_view->layoutSubviewsNow();
    }

    void cleanup()
    {
        m_view.reset();
        m_words.reset();
        ViewAnimation::setAnimationsEnabled(true);
    }

    void everyItemIsThereInOrderInSightOrNot()
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        const QList<QAccessibleInterface *> items = itemsOf(list);
        QCOMPARE(items.size(), 100);
        QStringList names;
        for (QAccessibleInterface *item : items)
            names << item->text(QAccessible::Name);
        QCOMPARE(names, m_words->words);
        // The first rows have their cells; the rest stand in for cells not made.
        QVERIFY(qobject_cast<CollectionViewCell *>(items.at(0)->object()));
        QVERIFY(!items.at(0)->state().offscreen);
        QCOMPARE(items.at(80)->object(), nullptr);
        QVERIFY(items.at(80)->state().offscreen);
        QVERIFY(!items.at(80)->state().invisible);
        for (int index : {0, 8, 80, 99}) {
            QCOMPARE(items.at(index)->parent(), list);
            QCOMPARE(itemsOf(list).indexOf(items.at(index)), index);
            QCOMPARE(list->child(list->indexOfChild(items.at(index))), items.at(index));
        }
        // Far down the list, where the item would be.
        QCOMPARE(items.at(99)->rect().top(), m_view->mapToGlobal(QPoint(0, 0)).y() + 33 * 100);
    }

    void itemsAreUsedAsTheScreenOffers_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("in sight, deletable") << 4 << true;
        QTest::newRow("in sight, not deletable") << 5 << false;
        QTest::newRow("out of sight, deletable") << 60 << true;
        QTest::newRow("out of sight, not deletable") << 61 << false;
    }

    void itemsAreUsedAsTheScreenOffers()
    {
        QFETCH(int, item);
        QFETCH(bool, deletable);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view.get());
        QAccessibleInterface *target = itemsOf(list).at(item);
        QAccessibleActionInterface *actions = target->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(actions->actionNames().contains(AccessibleCollectionItem::deleteAction()), deletable);

        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_words->tapped, QList<IndexPath> {IndexPath::forItem(item)});
        // Pressed out of sight, the item was brought into sight first, and is the chosen one.
        QVERIFY(m_view->cellForItem(IndexPath::forItem(item)));
        QAccessibleInterface *now = itemsOf(list).at(item);
        QVERIFY(now->state().selected);
        QVERIFY(!now->state().offscreen);

        const QString name = now->text(QAccessible::Name);
        now->actionInterface()->doAction(AccessibleCollectionItem::deleteAction());
        QCOMPARE(m_words->words.contains(name), !deletable);
        const QList<QAccessibleInterface *> after = itemsOf(list);
        QCOMPARE(after.size(), deletable ? 99 : 100);
        QCOMPARE(after.last()->text(QAccessible::Name), QStringLiteral("word 99"));
    }

    void theChosenItemIsMarkedWhereverItIs()
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view.get());
        m_view->selectItem(IndexPath::forItem(1));
        QVERIFY(itemsOf(list).at(1)->state().selected);
        m_view->selectItem(IndexPath::forItem(70));
        QVERIFY(!itemsOf(list).at(1)->state().selected);
        QVERIFY(itemsOf(list).at(70)->state().selected);
        QVERIFY(itemsOf(list).at(70)->state().selectable);
    }

    void fewerItemsLeaveNoStandInsBehind()
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view.get());
        QAccessibleInterface *last = itemsOf(list).last();
        const QAccessible::Id id = QAccessible::uniqueId(last);
        m_words->words = m_words->words.mid(0, 20);
        m_view->reloadData();
        QCOMPARE(itemsOf(list).size(), 20);
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
        QCOMPARE(itemsOf(list).last()->text(QAccessible::Name), QStringLiteral("word 19"));
    }

    // Shown anew each time: that is what reaches a screen reader as a notification that appeared.
    void anAnnouncementIsANotificationShownAnew()
    {
        QWidget window;
        window.resize(200, 200);
        window.show();
        QStringList shown;
        AccessibleAnnouncer::announce(&window, QStringLiteral("2 pictures are ready"));
        QWidget *announcer = AccessibleAnnouncer::existing(&window);
        QVERIFY(announcer);
        ShowWatcher watcher(announcer, &shown);
        AccessibleAnnouncer::announce(&window, QStringLiteral("The pictures were cancelled"));
        AccessibleAnnouncer::announce(&window, QStringLiteral("The pictures were cancelled"));
        QCOMPARE(shown, (QStringList {"The pictures were cancelled", "The pictures were cancelled"}));
        QCOMPARE(AccessibleAnnouncer::existing(&window), announcer);
        QAccessibleInterface *object = QAccessible::queryAccessibleInterface(announcer);
        QCOMPARE(object->role(), QAccessible::Notification);
        QCOMPARE(object->text(QAccessible::Name), QStringLiteral("The pictures were cancelled"));
        QVERIFY(!object->state().focusable);
    }

private:
    std::unique_ptr<Words> m_words;
    std::unique_ptr<CollectionView> m_view;
};

QTEST_MAIN(tst_AccessibleCollections)
#include "tst_AccessibleCollections.moc"
