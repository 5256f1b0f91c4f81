/*
 * Types, pastes and clicks around the prompt field and checks that what is on show agrees with the
 * view model. A change of the text goes from the field into promtText, and the counter, the bottom
 * bar, the clear button and the expert panel follow it. The placeholder is text shown in the field
 * itself but is not a prompt: it leaves when editing begins, and promtText stays empty while it
 * shows. Tests that depend on styles first wait for them to load.
 */
#include "core/model/RandomPromptList.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "shell/widgets/AIStyleCollectionCell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

// The prompt field of the create screen: its limit, the keys that end editing, clearing it,
// the random prompt, and an edit screen that opens ready for typing.
class tst_CreatePromptArea : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void promptLimit_data();
    void promptLimit();
    void returnKeyEndsEditingWithoutLineBreak();
    void clearingResetsStyleToNone_data();
    void clearingResetsStyleToNone();
    void theClearButtonShowsOnlyWithAPrompt();
    void randomPromptAppliesAnEntryOfTheSharedList();
    void editScreenOpensReadyForTyping();
};

void tst_CreatePromptArea::promptLimit_data()
{
    // A row fills either typed or pasted and leaves the other empty, which makes promptLimit()
    // skip that step. The last column is the length expected afterwards.
    QTest::addColumn<int>("startLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("typing the 500th character is accepted") << 499 << "x" << QString() << 500;
    QTest::newRow("typing a 501st character is refused") << 500 << "x" << QString() << 500;
    QTest::newRow("a paste that ends at 500 is accepted") << 400 << QString() << QString(100, 'p') << 500;
    // 400 + 101 = 501 is one too many, and the field stays at 400: a paste that does not fit is
    // not cut down to fill the remaining 100.
    QTest::newRow("a paste past 500 is refused whole") << 400 << QString() << QString(101, 'p') << 400;
    QTest::newRow("a long paste into an empty field is refused whole")
        << 0 << QString() << QString(600, 'p') << 0;
}

void tst_CreatePromptArea::promptLimit()
{
    QFETCH(int, startLength);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, expectedLength);

    CreateStyleViewController *screen = showRootScreen();
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    QVERIFY(field);
    // Focus starts the editing, which takes the placeholder out. Otherwise its characters could be
    // mixed up with the text under test.
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->promptText(), QString()); // the placeholder left when editing began
    if (startLength > 0) {
        screen->applyPromptText(QString(startLength, 's'));
        // Typing and pasting act at the cursor, so it is moved behind the prefilled text first.
        field->moveCursor(QTextCursor::End);
    }
    if (!typed.isEmpty())
        QTest::keyClicks(field, typed);
    if (!pasted.isEmpty()) {
        // The paste goes through the real clipboard and its shortcut, so it takes the same way
        // into the field as a user's paste. The test overwrites what the clipboard held.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    QCOMPARE(field->promptText().size(), expectedLength);
    QCOMPARE(screen->aiArtGeneratorVM->promtText.size(), expectedLength);
    // The counter must show the length that was accepted, not the one attempted: 400/500 after the
    // refused paste of 101.
    auto *counter = screen->findChild<QPushButton *>(QStringLiteral("textCountButton"));
    QCOMPARE(counter->text(), QStringLiteral("%1/500").arg(expectedLength));
    // The bar depends on there being a prompt at all, so it stays hidden only in the row that ends
    // at length 0.
    QCOMPARE(screen->isBottomBarShown(), expectedLength > 0);
}

void tst_CreatePromptArea::returnKeyEndsEditingWithoutLineBreak()
{
    CreateStyleViewController *screen = showRootScreen();
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral("a red fox"));
    // The accessory view is visible while the field is edited; checking it here gives the check
    // after Return its meaning.
    QVERIFY(screen->createViewAsInputAccessoryView->isVisible());

    QTest::keyClick(field, Qt::Key_Return);

    // Return is used up as the end of editing. The text stays as typed, with no line break in the
    // field or in the model.
    QCOMPARE(field->promptText(), QStringLiteral("a red fox"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a red fox"));
    QVERIFY(!field->hasFocus());
    QVERIFY(!screen->createViewAsInputAccessoryView->isVisible());
}

void tst_CreatePromptArea::clearingResetsStyleToNone_data()
{
    QTest::addColumn<bool>("byTyping");
    QTest::newRow("the clear button") << false;
    QTest::newRow("deleting the whole prompt by typing") << true;
}

// Chooses Oil in the strip, builds the expert panel with it, then removes the prompt in one of two
// ways. Both must bring the style back to None in every place that shows it.
void tst_CreatePromptArea::clearingResetsStyleToNone()
{
    QFETCH(bool, byTyping);
    CreateStyleViewController *screen = showRootScreen();
    AIArtGeneratorViewModel *model = screen->aiArtGeneratorVM;
    // The strip can offer its cells only once the styles have come in and the queued update has
    // run; clicking cell 1 earlier would have nothing to hit.
    QTRY_COMPARE(model->styleDataModel().size(), 3);
    runMainQueue();
    auto *strip = screen->findChild<StyleStripView *>(QStringLiteral("mostPopularPromptCollectionView"));
    QCOMPARE(strip->numberOfItems(), 3);
    auto *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    screen->applyPromptText(QStringLiteral("a lighthouse at dusk"));

    QTest::mouseClick(strip->cellForItem(1), Qt::LeftButton);
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("Oil"));
    QVERIFY(strip->cellForItem(1)->isStyleSelected);
    QVERIFY(screen->contentView()->isStyleButtonHighlighted());
    // The panel is built while Oil is chosen, so it starts out showing Oil and has to be updated
    // by the clearing.
    turnExpertModeOn(screen);
    ExpertModeView *panel = screen->existingExpertModeView();
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Oil"));

    if (byTyping) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // The field still has focus after Backspace, so it stays truly empty. After the clear
        // button nobody is editing, and the placeholder comes back.
        QCOMPARE(field->promptText(), QString());
    } else {
        QTest::mouseClick(
            screen->findChild<QPushButton *>(QStringLiteral("clearPrompTextButton")), Qt::LeftButton);
        QCOMPARE(field->promptText(), PromptFieldRules::placeholder());
    }

    // Everything that shows the style says None, as the request will.
    QCOMPARE(model->currentAIStyle->name, QStringLiteral("None"));
    QCOMPARE(model->promtText, QString());
    // Cell 0 is the None style. Both cells are checked, so a new selection that leaves the old one
    // marked is noticed.
    QVERIFY(strip->cellForItem(0)->isStyleSelected);
    QVERIFY(!strip->cellForItem(1)->isStyleSelected);
    QVERIFY(!screen->contentView()->isStyleButtonHighlighted());
    // For None the button shows its general caption, not the name of the style.
    QCOMPARE(panel->promptStyleButton->text(), QStringLiteral("Style"));
    QVERIFY(!screen->isBottomBarShown());
    // The panel's modifiers no longer offer the old prompt.
    QCOMPARE(panel->currentPromptText, QString());
}

void tst_CreatePromptArea::theClearButtonShowsOnlyWithAPrompt()
{
    CreateStyleViewController *screen = showRootScreen();
    auto *clear = screen->findChild<QPushButton *>(QStringLiteral("clearPrompTextButton"));
    // isVisible() is also false while a parent is hidden, so this check means something only
    // because the screen is already shown.
    QVERIFY(!clear->isVisible());
    screen->applyPromptText(QStringLiteral("a kite"));
    QVERIFY(clear->isVisible());
}

void tst_CreatePromptArea::randomPromptAppliesAnEntryOfTheSharedList()
{
    CreateStyleViewController *screen = showRootScreen();
    auto *random = screen->findChild<QPushButton *>(QStringLiteral("randomInSimpleModeButton"));
    PromptTextView *field = screen->findChild<PromptTextView *>(QStringLiteral("prompTextView"));

    // With an empty list there is nothing to pick: the click must leave the field and the model as
    // they were.
    RandomPromptList::replace({});
    QTest::mouseClick(random, Qt::LeftButton);
    QCOMPARE(field->promptText(), PromptFieldRules::placeholder());
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QString());

    // One entry makes the random choice predictable.
    RandomPromptList::replace({QStringLiteral("a paper boat on a puddle")});
    QTest::mouseClick(random, Qt::LeftButton);
    QCOMPARE(field->promptText(), QStringLiteral("a paper boat on a puddle"));
    QCOMPARE(screen->aiArtGeneratorVM->promtText, QStringLiteral("a paper boat on a puddle"));
    QVERIFY(screen->isBottomBarShown());
}

void tst_CreatePromptArea::editScreenOpensReadyForTyping()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a quiet harbour");
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    auto *field = editor->findChild<PromptTextView *>(QStringLiteral("prompTextView"));
    // Focus may come only after the edit screen has been presented, so it is polled.
    QTRY_VERIFY(field->hasFocus());
    // The cursor stands behind the last character, at position 15 for this prompt, so typing
    // carries on from its end.
    QCOMPARE(field->textCursor().position(), int(data.prompt->size()));

    // The first keystroke adds to the prompt and leaves the field where it was.
    const QRect before(field->mapTo(editor, QPoint()), field->size());
    QTest::keyClicks(field, QStringLiteral("s"));
    QCOMPARE(field->promptText(), *data.prompt + QStringLiteral("s"));
    QCOMPARE(QRect(field->mapTo(editor, QPoint()), field->size()), before);
}

QTEST_MAIN(tst_CreatePromptArea)
#include "tst_CreatePromptArea.moc"
