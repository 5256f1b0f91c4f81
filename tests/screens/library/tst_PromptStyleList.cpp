/*
 * Opens the style picker with a small fixed catalogue and checks which styles it shows, which one
 * it marks, how its tiles are laid out and what it hands back. The styles and the current choice
 * are set on the picker before it is presented; the tests then read its cells, tap them, and
 * confirm or go back. A recording delegate shows what reached the create screen and when. The
 * catalogue cache is filled before the picker opens, as it takes precedence over the styles that
 * were passed in.
 */
#include "platform/PreferencesStore.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "screens/library/PromptStyleListViewController.h"
#include "screens/library/StyleGridCell.h"
#include "store/CatalogueCache.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class RecordingCreateScreen : public QObject, public ModifierListDelegate
{
    Q_OBJECT

public:
    void didSelectStyle(const StyleDataModel &style) override { styles.append(style); }
    void applyPromptText(const QString &text) override { texts.append(text); }

    QList<StyleDataModel> styles;
    QStringList texts;
};

// Builds a style whose picture address is a local file under a folder named as nonexistent, so no
// case depends on a picture being loaded or on the network.
StyleDataModel style(const QString &name, const QString &prompt)
{
    return StyleDataModel {QUrl::fromLocalFile(QStringLiteral("/nonexistent/%1.png").arg(name)).toString(), name, prompt};
}

// The positions matter: None is item 0, Oil 1, Ink 2 and Neon 3, and the cases below tap and
// compare by these numbers.
QList<StyleDataModel> passedCatalogue()
{
    return {StyleDataModel::noneStyle(), style(QStringLiteral("Oil"), QStringLiteral(", oil painting")),
        style(QStringLiteral("Ink"), QStringLiteral(", ink drawing")),
        style(QStringLiteral("Neon"), QStringLiteral(", neon lights"))};
}

} // namespace

class tst_PromptStyleList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    QPointer<ViewController> m_root;
    RecordingCreateScreen m_createScreen;

    // Everything is set before the picker is presented. The picker may then replace aiStyleArr
    // with the cached styles, so cases read the list back from it and don't assume the one passed
    // here.
    QPointer<PromptStyleListViewController> openPicker(const StyleDataModel &current)
    {
        auto *picker = AppStoryboard(AppStoryboard::exportMode).instantiate<PromptStyleListViewController>();
        picker->aiStyleArr = passedCatalogue();
        picker->currentAIStyle = current;
        picker->delegate = &m_createScreen;
        m_root->present(picker, true);
        picker->promptStyleCollectionView->layoutSubviewsNow();
        return picker;
    }

    // Gives null when the item has no cell or a cell of another type, so callers must check before
    // using it.
    static StyleGridCell *cell(PromptStyleListViewController *picker, int item)
    {
        return qobject_cast<StyleGridCell *>(
            picker->promptStyleCollectionView->cellForItem(IndexPath::forItem(item)));
    }

    // Collects all marked items and not just the first, so a mark left behind on an old tile shows
    // up as a second entry. Items without a cell are left out.
    static QList<int> chosenItems(PromptStyleListViewController *picker)
    {
        QList<int> chosen;
        for (int item = 0; item < picker->aiStyleArr.size(); ++item) {
            if (StyleGridCell *shown = cell(picker, item); shown && shown->isChosen())
                chosen.append(item);
        }
        return chosen;
    }

    static void tapItem(PromptStyleListViewController *picker, int item)
    {
        StyleGridCell *shown = cell(picker, item);
        QVERIFY(shown);
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        // The recorder lives as long as the test object, so styles from the case before are
        // dropped here.
        m_createScreen.styles.clear();
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup() { m_fixture.reset(); }

    // An invalid variant stands for an empty cache, and bytes that can't be decoded must lead to
    // the same result: the passed list.
    void showsTheCachedCatalogueBeforeThePassedOne_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("shownNames");
        const QStringList passed {
            QStringLiteral("None"), QStringLiteral("Oil"), QStringLiteral("Ink"), QStringLiteral("Neon")};
        QTest::newRow("nothing cached: the passed list") << QVariant() << passed;
        QTest::newRow("undecodable cache: the passed list")
            << QVariant(QByteArray("not a property list")) << passed;
        QTest::newRow("cached styles win") << QVariant(QByteArray("cached")) // replaced below
                                           << QStringList {QStringLiteral("None"), QStringLiteral("Pastel")};
    }

    void showsTheCachedCatalogueBeforeThePassedOne()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, shownNames);
        // The word "cached" is only a marker and is never stored: it selects a proper save through
        // CatalogueCache. Other valid values are written raw under the cache's key, and an invalid
        // one writes nothing.
        if (stored == QVariant(QByteArray("cached")))
            QVERIFY(CatalogueCache::saveStyles(
                {StyleDataModel::noneStyle(), style(QStringLiteral("Pastel"), QStringLiteral(", pastel"))}));
        else if (stored.isValid())
            QVERIFY(PreferencesStore::standard().setValue(PreferenceKeys::styleDataFromAPI, stored));

        const auto picker = openPicker(StyleDataModel::noneStyle());
        QStringList names;
        for (const StyleDataModel &shown : picker->aiStyleArr)
            names.append(shown.name);
        // The picker's list, the item count and the names on the cells are compared separately, so
        // a list that was replaced without the grid following is noticed.
        QCOMPARE(names, shownNames);
        QCOMPARE(picker->promptStyleCollectionView->numberOfItemsInSection(0), shownNames.size());
        for (int item = 0; item < shownNames.size(); ++item)
            QCOMPARE(cell(picker, item)->styleName(), shownNames.at(item));
    }

    // The prompt decides and the name does not: a renamed Ink still marks item 2, while an Ink
    // with other words marks nothing at all.
    void marksTheStyleWhosePromptMatches_data()
    {
        QTest::addColumn<StyleDataModel>("current");
        QTest::addColumn<QList<int>>("chosen");
        QTest::newRow("the built-in None") << StyleDataModel::noneStyle() << QList<int> {0};
        QTest::newRow("same prompt, another name")
            << style(QStringLiteral("Ink (old name)"), QStringLiteral(", ink drawing")) << QList<int> {2};
        QTest::newRow("same name, another prompt")
            << style(QStringLiteral("Ink"), QStringLiteral(", ink wash")) << QList<int> {};
    }

    void marksTheStyleWhosePromptMatches()
    {
        QFETCH(StyleDataModel, current);
        QFETCH(QList<int>, chosen);
        const auto picker = openPicker(current);
        QCOMPARE(chosenItems(picker), chosen);
    }

    void tilesAreSquaresOfAFractionOfTheGrid()
    {
        const auto picker = openPicker(StyleDataModel::noneStyle());
        // A grid 365 wide gives tiles with a side of 100. The frame holds whole numbers, so a
        // difference of up to one is accepted.
        const double side = picker->promptStyleCollectionView->width() / 3.65;
        const auto frame = picker->promptStyleCollectionView->layoutAttributesForItem(IndexPath::forItem(1));
        QVERIFY(frame);
        QVERIFY(qAbs(frame->frame.width() - side) <= 1.0);
        QCOMPARE(frame->frame.height(), frame->frame.width());
        const QRect first
            = picker->promptStyleCollectionView->layoutAttributesForItem(IndexPath::forItem(0))->frame;
        QCOMPARE(first.topLeft(), QPoint(18, 10));
        // At least 14 points between neighbours of one line.
        QVERIFY(frame->frame.left() - first.right() - 1 >= 13);
    }

    void aTapMovesTheMarkAndConfirmHandsTheStyleBack_data()
    {
        QTest::addColumn<int>("tapped");
        QTest::addColumn<StyleDataModel>("handedBack");
        QTest::newRow("a catalogue style") << 3 << passedCatalogue().at(3);
        // In expert mode the create screen rewrites its prompt for "None"; it needs the record as it is.
        QTest::newRow("None after another style") << 0 << StyleDataModel::noneStyle();
    }

    void aTapMovesTheMarkAndConfirmHandsTheStyleBack()
    {
        QFETCH(int, tapped);
        QFETCH(StyleDataModel, handedBack);
        // Oil is current at the start, so each tapped item is a real change and the old mark has
        // to disappear.
        const auto picker = openPicker(passedCatalogue().at(1));
        tapItem(picker, tapped);
        QCOMPARE(picker->currentAIStyle, std::optional<StyleDataModel>(handedBack));
        QCOMPARE(chosenItems(picker), QList<int> {tapped});
        // Nothing is sent before the confirmation.
        QVERIFY(m_createScreen.styles.isEmpty());

        QTest::mouseClick(picker->selctePromptButton, Qt::LeftButton);
        // Comparing the whole list also proves that the style was handed over exactly once.
        QCOMPARE(m_createScreen.styles, QList<StyleDataModel> {handedBack});
        QTRY_VERIFY(!picker);
    }

    void backClosesWithoutHandingAnythingBack()
    {
        const auto picker = openPicker(StyleDataModel::noneStyle());
        // Ink is tapped first so that there is a new choice to throw away; going back must drop it
        // without telling the delegate.
        tapItem(picker, 2);
        QTest::mouseClick(picker->backButton, Qt::LeftButton);
        QTRY_VERIFY(!picker);
        QVERIFY(m_createScreen.styles.isEmpty());
    }
};

QTEST_MAIN(tst_PromptStyleList)
#include "tst_PromptStyleList.moc"
