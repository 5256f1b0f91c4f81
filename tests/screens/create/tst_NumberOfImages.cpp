/*
 * Checks the picker for one, two, four or eight output images: its look on opening, its accessible
 * list, a tap on a cell and the close button. init() supplies a recording screen and an anchor
 * button, and present() ties a picker to both and puts the spotlight overlay up first. The screen
 * acts as the picker's delegate and logs each reported count as a string such as "count:8", which
 * the tests compare with the expected log.
 */
#include "ExpertModeRecorder.h"
#include "platform/ui/ButtonList.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/ImageNumberColleactionCell.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/TemplateImageView.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/ViewTag.h"
#include "support/ScreenFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestNumberOfImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheCurrentCount_data();
    void opensOnTheCurrentCount();
    void aTapReportsTheCountAndTheMarkMovesWhileThePickerStaysOpen();
    void closeButtonClosesAndTakesTheSpotlightAway();

private:
    NumberOfImagesPopUpViewController *present(NumberOfOutputImages current);

    // Set up by init() for each test or data row and reset by cleanup(). The raw pointers below
    // are not deleted here and hold good only between those two calls.
    std::unique_ptr<ScreenFixture> m_fixture;
    ExpertModeRecorder *m_screen = nullptr;
    QPushButton *m_anchor = nullptr;
};

void TestNumberOfImages::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    m_screen = m_fixture->show(new ExpertModeRecorder);
    m_anchor = new QPushButton(QStringLiteral("2 images"), m_screen);
    // Sits low on the screen, from y 760 to 808, which leaves room above it for a popover whose
    // arrow may only point down.
    m_anchor->setGeometry(20, 760, 120, 48);
    m_anchor->show();
}

void TestNumberOfImages::cleanup()
{
    m_fixture.reset();
}

// As the create screen does: made once with the screen as keeper and delegate, its count set once.
NumberOfImagesPopUpViewController *TestNumberOfImages::present(NumberOfOutputImages current)
{
    auto *picker = new NumberOfImagesPopUpViewController(m_screen);
    picker->delegate.reset(m_screen);
    // Set before the presentation, since the opening test expects the right cell to be marked as
    // soon as the picker is up.
    picker->currentNumberOfOutputImages = current;
    auto *popover = picker->popoverPresentationController();
    popover->setSourceView(m_anchor);
    popover->setPermittedArrowDirections(PopoverPresentationController::ArrowDown);
    popover->setDelegate(m_screen);
    Spotlight::show(m_anchor, 10, m_screen);
    m_screen->present(picker, false);
    return picker;
}

void TestNumberOfImages::opensOnTheCurrentCount_data()
{
    QTest::addColumn<NumberOfOutputImages>("current");
    QTest::addColumn<int>("markedCell");
    // The second column is a cell index, not a count: the cells stand for 1, 2, 4 and 8, so two is
    // cell 1 and eight is cell 3.
    QTest::newRow("two (the default)") << NumberOfOutputImages::two << 1;
    QTest::newRow("eight (an edit screen's stored count)") << NumberOfOutputImages::eight << 3;
}

void TestNumberOfImages::opensOnTheCurrentCount()
{
    QFETCH(NumberOfOutputImages, current);
    QFETCH(int, markedCell);
    NumberOfImagesPopUpViewController *picker = present(current);
    QCOMPARE(picker->size(), QSize(316, 152));
    const QList<ImageNumberColleactionCell *> cells = picker->cells();
    QCOMPARE(cells.size(), 4);
    const QStringList texts {"1", "2", "4", "8"};
    const QColor blue = AppColor::color(AppColor::appBlueColor, picker);
    const QColor gray = AppColor::color(AppColor::appGrayBackground, picker);
    for (int index = 0; index < cells.size(); ++index) {
        ImageNumberColleactionCell *cell = cells.at(index);
        QCOMPARE(cell->titleCountLabel->text(), texts.at(index));
        QVERIFY2(!cell->bgIconImageView->image().isNull(), "imageCount pictures are packaged");
        QCOMPARE(cell->isCurrent(), index == markedCell);
        QCOMPARE(cell->bgIconImageView->tintColor(), index == markedCell ? blue : gray);
        // Two pixels of slack allow for rounding: a collection 287 wide gives 287 / 4 = 71, so
        // cells from 69 to 73 pass.
        QVERIFY2(qAbs(cell->width() - picker->numberOfImagesCollectionView->width() / 4) <= 2,
            "each cell is a quarter of the collection wide");
    }

    // A screen reader finds a list of the four counts, the one in force selected.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(picker->numberOfImagesCollectionView);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 4);
    const QStringList spoken {"1 image", "2 images", "4 images", "8 images"};
    for (int index = 0; index < 4; ++index) {
        QAccessibleInterface *item = list->child(index);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), spoken.at(index));
        // The selected flag is a bit-field, to which QCOMPARE cannot bind a reference, so it is
        // first turned into a plain bool.
        QCOMPARE(bool(item->state().selected), index == markedCell);
    }
}

void TestNumberOfImages::aTapReportsTheCountAndTheMarkMovesWhileThePickerStaysOpen()
{
    NumberOfImagesPopUpViewController *picker = present(NumberOfOutputImages::two);
    QTest::mouseClick(picker->cells().at(3), Qt::LeftButton);
    // The log is not cleared between taps, so the second comparison below lists both counts. It
    // also needs outer parentheses, because the macro would otherwise split its arguments at the
    // comma inside the braces.
    QCOMPARE(m_screen->calls, QStringList {"count:8"});
    QCOMPARE(picker->currentNumberOfOutputImages, NumberOfOutputImages::eight);
    QVERIFY(picker->cells().at(3)->isCurrent());
    QVERIFY(!picker->cells().at(1)->isCurrent());
    QCOMPARE(m_screen->presentedViewController(), picker);

    QTest::mouseClick(picker->cells().at(0), Qt::LeftButton);
    QCOMPARE(m_screen->calls, (QStringList {"count:8", "count:1"}));
}

void TestNumberOfImages::closeButtonClosesAndTakesTheSpotlightAway()
{
    NumberOfImagesPopUpViewController *picker = present(NumberOfOutputImages::two);
    // Makes sure the overlay is there to begin with; otherwise its absence after the click would
    // prove nothing.
    QVERIFY(ViewTag::firstChildWithTag(m_screen, Spotlight::overlayTag));
    QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    QVERIFY(!m_screen->presentedViewController());
    QVERIFY2(!ViewTag::firstChildWithTag(m_screen, Spotlight::overlayTag), "the overlay is on its way out");
    // Closing is not a choice, so no count may be reported.
    QVERIFY(m_screen->calls.isEmpty());
}

QTEST_MAIN(TestNumberOfImages)
#include "tst_NumberOfImages.moc"
