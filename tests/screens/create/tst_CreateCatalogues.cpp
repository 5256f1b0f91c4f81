/*
 * Drives the create screen's style strip and ideas grid with wheel, key and mouse events, and
 * checks the outcome in the widgets and in the view model. Replies are enqueued on the scripted
 * server before the screen is shown, so they are ready when it asks for its catalogues. They
 * arrive asynchronously: a test first waits for the model to reach its expected size, then runs
 * the main queue before it looks for tiles. The model puts a None style before the server's, so
 * None has index 0 and twelve styles make 13 entries.
 */
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "shell/widgets/AIStyleCollectionCell.h"
#include "shell/widgets/SuggestedStyleCollectionCell.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <QWheelEvent>

// The create screen's catalogues: the style strip (wheel, keys, None) and the ideas grid.
class tst_CreateCatalogues : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void theWheelScrollsTheStyleStripSideways();
    void theKeyboardWalksTheStyleStripAndChooses();
    void noneFromTheStyleListRewritesThePromptOnlyInExpertMode_data();
    void noneFromTheStyleListRewritesThePromptOnlyInExpertMode();
    void ideaTileOpensTheSheetAndUsePromptFillsThePrompt();
};

void tst_CreateCatalogues::theWheelScrollsTheStyleStripSideways()
{
    m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(CreateScreenReplies::manyStyles()));
    auto *screen = m_fixture->show(new CreateStyleViewController, true);
    // The catalogue's own None comes first.
    QTRY_VERIFY(screen->aiArtGeneratorVM->styleDataModel().size() == 13);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QScrollBar *sideways = strip->horizontalScrollBar();
    QScrollBar *page = screen->contentView()->contentScrollView->verticalScrollBar();
    // The strip has to overflow before a wheel can move it, and its range is known only once the
    // tiles are laid out.
    QTRY_VERIFY(sideways->maximum() > 0);
    QCOMPARE(sideways->value(), 0);
    const int pageBefore = page->value();

    // Sends one vertical wheel event and returns whether it was taken. Qt counts 120 units a
    // notch, negative towards the user; the pixel delta is left empty, so the strip has to go by
    // the angle. An ignored wheel event is passed on to the parent widgets, which is how the page
    // can get it.
    const auto turnWheel = [strip](int notches) {
        const QPointF at = strip->viewport()->rect().center();
        QWheelEvent wheel(at, strip->viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &wheel);
        return wheel.isAccepted();
    };
    // A plain wheel turned towards the user moves the strip on, and the page stays.
    QVERIFY(turnWheel(-1));
    QVERIFY(sideways->value() > 0);
    QCOMPARE(page->value(), pageBefore);
    // At the start of the strip the wheel is left to the page.
    QVERIFY(turnWheel(1));
    // One notch back makes up for the one forward, so this event still moved the strip; only the
    // next finds it already at the start.
    QCOMPARE(sideways->value(), 0);
    QVERIFY(!turnWheel(1));
}

void tst_CreateCatalogues::theKeyboardWalksTheStyleStripAndChooses()
{
    m_server->enqueue(QStringLiteral("/api/data/styles"), ScriptedReply::json(CreateScreenReplies::manyStyles()));
    auto *screen = m_fixture->show(new CreateStyleViewController, true);
    QTRY_VERIFY(screen->aiArtGeneratorVM->styleDataModel().size() == 13);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    auto *field = screen->contentView()->prompTextView;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("a quiet harbour"));

    // Tab reaches the strip at one tile, and the next Tab leaves it.
    const auto focusedTile = [strip]() -> int {
        // The cell pointer is tested before its focus, so an item without a cell is passed over;
        // -1 means that the focus is on no tile.
        for (int index = 0; index < strip->numberOfItems(); ++index) {
            if (strip->cellForItem(index) && strip->cellForItem(index)->hasFocus())
                return index;
        }
        return -1;
    };
    // Keys go to whichever widget has the focus, since it moves with each press. The limit of 30
    // ends the loop if no tile ever takes it, and the check after it then fails with -1.
    for (int presses = 0; presses < 30 && focusedTile() < 0; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTile(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTile(), -1);
    // Going back enters the strip at the same tile, so it is a single stop in the tab order in
    // both directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedTile(), 0);

    // The arrows walk along the strip, scrolling it, and stop at its start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focusedTile(), 0);
    for (int step = 0; step < 7; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(focusedTile(), 7);
    // The tile's corner is mapped into the viewport's coordinates, so the check needs the whole
    // tile scrolled into view, not just its edge.
    QWidget *tile = strip->cellForItem(7);
    QVERIFY(
        strip->viewport()->rect().contains(QRect(tile->mapTo(strip->viewport(), QPoint()), tile->size())));

    // Enter chooses, as a tap does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    runMainQueue();
    // Strip and model share their indexes, so tile 7 must choose the model's entry 7. The check
    // for None rules out a choice that stayed at tile 0.
    QCOMPARE(screen->aiArtGeneratorVM->currentAIStyle->name,
        screen->aiArtGeneratorVM->styleDataModel().at(7).name);
    QVERIFY(screen->aiArtGeneratorVM->currentAIStyle->name != QStringLiteral("None"));
}

void tst_CreateCatalogues::noneFromTheStyleListRewritesThePromptOnlyInExpertMode_data()
{
    QTest::addColumn<bool>("expertMode");
    QTest::addColumn<QString>("expectedPrompt");
    // The texts are joined with nothing between them: "a castle" and "No Style" give "a castleNo
    // Style".
    QTest::newRow("expert mode: prompt followed by the style prompt")
        << true << QStringLiteral("a castleNo Style");
    QTest::newRow("simple mode: prompt unchanged") << false << QStringLiteral("a castle");
}

void tst_CreateCatalogues::noneFromTheStyleListRewritesThePromptOnlyInExpertMode()
{
    QFETCH(bool, expertMode);
    QFETCH(QString, expectedPrompt);
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    QTRY_COMPARE(model->styleDataModel().size(), 3);
    runMainQueue();
    if (expertMode) {
        // The spy is set up before the click so that the signal can't be missed, and the wait
        // makes sure the mode has changed before the prompt is entered.
        QSignalSpy switched(screen->exportModeCustomSwitch, &CustomSwitch::valueChanged);
        QTest::mouseClick(screen->exportModeCustomSwitch, Qt::LeftButton);
        QTRY_COMPARE(switched.count(), 1);
    }
    screen->applyPromptText(QStringLiteral("a castle"));
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));

    // A tap on "None" in the strip never rewrites the prompt.
    QTest::mouseClick(strip->cellForItem(0), Qt::LeftButton);
    QCOMPARE(model->promtText, QStringLiteral("a castle"));

    // None arrives here through the style delegate call instead of a tap on the strip, and only
    // this path may add the style prompt.
    screen->didSelectStyle(StyleDataModel::noneStyle());

    QCOMPARE(model->promtText, expectedPrompt);
    // The model and the text field are checked separately, since a rewrite that reached only one
    // of them would leave the screen showing another prompt than the model holds.
    QCOMPARE(
        screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(), expectedPrompt);
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("None"));
    QVERIFY(strip->cellForItem(0)->isStyleSelected);
}

void tst_CreateCatalogues::ideaTileOpensTheSheetAndUsePromptFillsThePrompt()
{
    // The numbers come as strings ("512", "77"), and the one idea awaited below appears only if
    // the entry is accepted in that form.
    m_server->enqueue(QStringLiteral("/api/data/ideas"),
        ScriptedReply::json(R"([{"prompt":"a fox in the snow","imgSrc":"http://127.0.0.1:9/fox.png",)"
                            R"("width":"512","height":"768","seed":"77","steps":"30","cfgScale":"7"}])"));
    CreateStyleViewController *screen = showRootScreen();
    QTRY_COMPARE(screen->aiArtGeneratorVM->promtIdeasData().size(), 1);
    runMainQueue();
    m_fixture->queue().advance(0.2);
    auto *grid = screen->findChild<IdeasGridView *>(QStringLiteral("preDefinedIdeasCollectionView"));
    QVERIFY(grid);
    QTRY_VERIFY(grid->cellForItem(0));

    QTest::mouseClick(grid->cellForItem(0), Qt::LeftButton);
    runMainQueue();
    // The cast gives null if nothing or another kind of screen was presented, so the next check
    // stops the test before the sheet is used.
    auto *sheet = qobject_cast<TryTheseIdeasViewController *>(screen->presentedViewController());
    QVERIFY(sheet);
    QCOMPARE(sheet->modalPresentationStyle(), ViewController::ModalPresentationStyle::OverCurrentContext);
    // Compared as an optional, so an idea without a prompt fails here instead of passing for one
    // with an empty text.
    QCOMPARE(sheet->promptStabilityData->propmt, std::optional<QString>(QStringLiteral("a fox in the snow")));

    QTest::mouseClick(sheet->usePromptButton, Qt::LeftButton);
    // The main queue runs on each poll until the sheet is gone; only then are the field, the model
    // and the bottom bar checked.
    QTRY_VERIFY((runMainQueue(), !screen->presentedViewController()));
    QCOMPARE(screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"))->promptText(),
        QStringLiteral("a fox in the snow"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a fox in the snow"));
    QVERIFY(screen->isBottomBarShown());
}

QTEST_MAIN(tst_CreateCatalogues)
#include "tst_CreateCatalogues.moc"
