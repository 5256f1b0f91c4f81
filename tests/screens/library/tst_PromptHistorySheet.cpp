/*
 * Drives the prompt history sheet with mouse and key events and checks what it shows, stores and
 * hands back. A case fills the history through LocalDataManager, presents the sheet on a plain
 * root controller, reads the rows back from the table's cells, and finds any chosen prompt in a
 * recording delegate. The fixture is new for each case, while the recorder and the store's
 * replaced clock last for the whole run. Cases that depend on queued work run the fixture's queue
 * by hand before they look at the rows again.
 */
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/TableView.h"
#include "screens/library/PromptHistoryTableCell.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/UndoToast.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace {

// Keeps each text it is handed, in order, so a case can check both what arrived and how often. A
// list that is still empty shows that the sheet closed without handing a prompt over.
class RecordingCreateScreen : public QObject, public PromptHistoryDelegate
{
    Q_OBJECT

public:
    void applyPromptText(const QString &text) override { texts.append(text); }

    QStringList texts;
};

} // namespace

class tst_PromptHistorySheet : public QObject
{
    Q_OBJECT

private:
    // Holds the window and queue of the running case. It is replaced in init() and dropped in
    // cleanup(), so nothing on screen passes from one case to the next.
    std::unique_ptr<ScreenFixture> m_fixture;
    // A QPointer, as the controller is not owned here: it turns null by itself when the controller
    // is destroyed.
    QPointer<ViewController> m_root;
    RecordingCreateScreen m_createScreen;
    // The time that the store's clock reports. It is carried on from case to case and not put
    // back, so a prompt saved later has a later time throughout the run.
    double m_now = 1'700'000'000.0;

    // Saves the prompts one by one, moving the clock on by 60 before each save, so that no two
    // share a time. The argument runs from oldest to newest while the sheet lists the newest
    // first: storing "a red fox" and then "a castle at dusk" puts the castle in row 0.
    void storeHistory(const QStringList &oldestFirst)
    {
        for (const QString &prompt : oldestFirst) {
            m_now += 60;
            LocalDataManager::shared().savePromptToHistory(prompt);
        }
    }

    // Presents a new sheet with the recorder as its delegate and lays the table out at once, so
    // that rows can be read without waiting for the event loop. The result is a QPointer because
    // closing destroys the sheet: cases wait for the pointer to become null as proof that it has
    // gone.
    QPointer<PromptHistoryViewController> openSheet()
    {
        auto *sheet = AppStoryboard(AppStoryboard::main).instantiate<PromptHistoryViewController>();
        sheet->delegate = &m_createScreen;
        m_root->present(sheet, false);
        sheet->promptListTableView->layoutSubviewsNow();
        return sheet;
    }

    // Reads the prompts from the cells and not from the store, so it reports what the table really
    // shows. A row without a cell of the expected type gives a placeholder text, which keeps the
    // list as long as the row count and makes a comparison fail at the right place.
    static QStringList shownPrompts(PromptHistoryViewController *sheet)
    {
        QStringList prompts;
        TableView *table = sheet->promptListTableView;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto *cell = qobject_cast<PromptHistoryTableCell *>(table->cellForRow(IndexPath::forRow(row)));
            prompts.append(cell ? cell->prompt() : QStringLiteral("<not shown>"));
        }
        return prompts;
    }

    // A drag of the sheet by its title bar, as the mouse makes it: the pointer moves on the
    // screen while the sheet moves under it.
    static void drag(PromptHistoryViewController *sheet, int distance, bool release)
    {
        QWidget *surface = sheet->promptHistoryContainerView;
        // The grip is the middle of the sheet's top edge, 8 points down. It is taken in screen
        // coordinates once per drag, so the path of the pointer stays fixed even while the sheet
        // moves.
        const QPoint origin = surface->mapToGlobal(QPoint(surface->width() / 2, 8));
        auto send = [surface, origin](
                        QEvent::Type type, int moved, Qt::MouseButton button, Qt::MouseButtons buttons) {
            // The local position is worked out again for each event, because the sheet may have
            // moved since the last one. In a drag of 100 the first move is 50, at local y 58; once
            // the sheet has followed by 50, the second move to 100 is again at local y 58. A
            // handler that measured in local coordinates would therefore see no further movement.
            const QPoint global = origin + QPoint(0, moved);
            QMouseEvent event(type, surface->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        };
        // Press and release name the left button as the one that changed. The moves name none and
        // only report it as held, which is how Qt describes a real drag.
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, distance / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, distance, Qt::NoButton, Qt::LeftButton);
        // Without the release the sheet stays where the drag left it, so a case can look at it in
        // the middle of the gesture.
        if (release)
            send(QEvent::MouseButtonRelease, distance, Qt::LeftButton, Qt::NoButton);
    }

private slots:
    // The clock reads m_now through this object, so it has to be taken out again in
    // cleanupTestCase(), before the object is destroyed.
    void initTestCase() { LocalDataManager::shared().setClock([this] { return m_now; }); }

    void cleanupTestCase() { LocalDataManager::shared().setClock(nullptr); }

    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        // The recorder outlives the cases, so texts from the case before must be dropped here or
        // the checks for an empty list would fail.
        m_createScreen.texts.clear();
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup() { m_fixture.reset(); }

    void listsThePromptsNewestFirstAndSlidesIn()
    {
        storeHistory({QStringLiteral("a red fox"), QStringLiteral("a castle at dusk"),
            QStringLiteral("a very long prompt about a lighthouse in a storm, waves crashing over the rocks, "
                           "gulls circling in the spray and a lone keeper watching from the lantern room")});
        const auto sheet = openSheet();
        QCOMPARE(sheet->historyContainerBottomConstraint, 0);
        QCOMPARE(sheet->dimmingAlpha(), 1.0);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the comparison with height() - 1 for a sheet that sits flush with the lower edge.
        QCOMPARE(sheet->promptHistoryContainerView->geometry().bottom(), sheet->height() - 1);

        const QStringList prompts = shownPrompts(sheet);
        QCOMPARE(prompts.size(), 3);
        QVERIFY(prompts.at(0).startsWith(QStringLiteral("a very long prompt")));
        // The two short prompts must follow in the reverse of the order in which they were stored.
        QCOMPARE(
            prompts.mid(1), (QStringList {QStringLiteral("a castle at dusk"), QStringLiteral("a red fox")}));
        QVERIFY(!sheet->emptyStateLabel());
        QCOMPARE(sheet->promptListTableView->separatorStyle(), TableView::SeparatorStyle::SingleLine);
        // A long prompt wraps onto a taller row.
        TableView *table = sheet->promptListTableView;
        QVERIFY(table->cellForRow(IndexPath::forRow(0))->height()
            > table->cellForRow(IndexPath::forRow(1))->height());
    }

    void aVeryLongPromptTakesAFewLinesAndKeepsItsWholeText()
    {
        QString longest;
        // The phrase has 35 characters, so fourteen copies make 490 and a fifteenth makes 525,
        // which is then cut to exactly 500. The text ends in the middle of a word and not in a
        // space, so a trimmed prompt could not be the reason for a difference.
        while (longest.size() < 500)
            longest += QStringLiteral("a lighthouse in a storm with waves ");
        longest.truncate(500);
        storeHistory({QStringLiteral("a red fox"), longest});
        const auto sheet = openSheet();
        TableView *table = sheet->promptListTableView;
        auto *row = qobject_cast<PromptHistoryTableCell *>(table->cellForRow(IndexPath::forRow(0)));
        auto *shortRow = qobject_cast<PromptHistoryTableCell *>(table->cellForRow(IndexPath::forRow(1)));
        QVERIFY(row && shortRow);

        // At most four lines tall, cut with an ellipsis; the prompt handed back stays whole.
        QVERIFY(row->promptTextLabel->text().contains(QStringLiteral("…")));
        // The row with the short prompt serves as the measure, which keeps the limits independent
        // of the font. If it is 40 high, the long row must be higher than 60 and lower than 160:
        // clearly wrapped, yet cut well before all 500 characters are shown.
        const int oneLine = shortRow->height();
        QVERIFY2(row->height() < 4 * oneLine,
            qPrintable(QStringLiteral("%1 vs %2").arg(row->height()).arg(oneLine)));
        QVERIFY(row->height() > 2 * oneLine - oneLine / 2);
        QCOMPARE(row->prompt(), longest);
    }

    // With nothing stored, the table has no rows and no separators, and the message must be
    // visible and not merely exist.
    void anEmptyHistorySaysSo()
    {
        const auto sheet = openSheet();
        QCOMPARE(sheet->promptListTableView->numberOfRowsInSection(0), 0);
        QVERIFY(sheet->emptyStateLabel());
        QCOMPARE(sheet->emptyStateLabel()->text(), QStringLiteral("No history yet"));
        QVERIFY(sheet->emptyStateLabel()->isVisible());
        QCOMPARE(sheet->promptListTableView->separatorStyle(), TableView::SeparatorStyle::None);
    }

    void clearAllEmptiesTheHistoryAndStaysOpen()
    {
        storeHistory({QStringLiteral("a red fox"), QStringLiteral("a castle at dusk")});
        const auto sheet = openSheet();
        QCOMPARE(shownPrompts(sheet).size(), 2);

        // The scripted presenter takes the place of the platform's alerts, so the question is
        // answered by button title from here. It is removed again once both questions have been
        // answered.
        const auto alerts = std::make_shared<ScriptedAlertPresenter>();
        PlatformServices::setAlerts(alerts);
        // Asked once; "Cancel" keeps everything.
        QTest::mouseClick(sheet->clearAllButton, Qt::LeftButton);
        QCOMPARE(alerts->openCount(), 1);
        QVERIFY(alerts->answer(QStringLiteral("Cancel")));
        QCOMPARE(LocalDataManager::shared().getPromptHistory()->size(), 2);

        QTest::mouseClick(sheet->clearAllButton, Qt::LeftButton);
        QVERIFY(alerts->answer(QStringLiteral("Clear")));
        PlatformServices::setAlerts(nullptr);
        // Clearing removes the stored key altogether, so the history reads back as nullopt and not
        // as an empty list.
        QVERIFY(!PreferencesStore::standard().contains(PreferenceKeys::promptHistoryData));
        QCOMPARE(LocalDataManager::shared().getPromptHistory(), std::nullopt);
        // The store is already empty at this point; the table is checked only after the queued
        // work has run.
        m_fixture->queue().runDue();
        QCOMPARE(sheet->promptListTableView->numberOfRowsInSection(0), 0);
        QVERIFY(sheet->emptyStateLabel());
        QCOMPARE(sheet->emptyStateLabel()->text(), QStringLiteral("No history yet"));
        QCOMPARE(sheet->promptListTableView->separatorStyle(), TableView::SeparatorStyle::None);
        // The pointer would be null if clearing had closed the sheet, and the root must still be
        // presenting this same controller.
        QVERIFY(sheet);
        QCOMPARE(m_root->presentedViewController(), sheet.data());
        QCOMPARE(sheet->historyContainerBottomConstraint, 0);

        // The Undo on offer brings both back, in their order.
        auto *toast = sheet->findChild<UndoToast *>();
        QVERIFY(toast);
        QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
        // Undo writes the store at once, so the count is right before the queue runs. The rows are
        // compared after it.
        QCOMPARE(LocalDataManager::shared().getPromptHistory()->size(), 2);
        m_fixture->queue().runDue();
        QCOMPARE(shownPrompts(sheet), (QStringList {"a castle at dusk", "a red fox"}));
    }

    void choosingARowHandsItsPromptBackAndCloses()
    {
        storeHistory(
            {QStringLiteral("a red fox"), QStringLiteral("a castle at dusk"), QStringLiteral("a blue bird")});
        const auto sheet = openSheet();
        QWidget *row = sheet->promptListTableView->cellForRow(IndexPath::forRow(1));
        // Newest first, the rows are the blue bird, the castle and the fox, so row 1 is the
        // castle. A list read in the stored order would give the same middle row; the order itself
        // is checked by the listing case.
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(m_createScreen.texts, QStringList {QStringLiteral("a castle at dusk")});
        // The sheet goes away through the event loop, so the check is repeated until the pointer
        // is null.
        QTRY_VERIFY(!sheet);
    }

    void searchNarrowsTheRowsAndHighlightsTheWords()
    {
        storeHistory({QStringLiteral("a red fox"), QStringLiteral("a castle at dusk"),
            QStringLiteral("Foxes in the snow"), QStringLiteral("a blue bird")});
        const auto sheet = openSheet();
        // Capitals are typed to show that case does not matter, and "Foxes" shows that part of a
        // word is enough for a match. The matches keep the newest-first order.
        QTest::keyClicks(sheet->searchField, QStringLiteral("FOX"));
        sheet->promptListTableView->layoutSubviewsNow();
        QCOMPARE(shownPrompts(sheet),
            (QStringList {QStringLiteral("Foxes in the snow"), QStringLiteral("a red fox")}));

        // The matched words are drawn bold, nothing else is.
        QTextDocument drawn;
        // The label holds rich text, so it is parsed back into a document and its bold fragments
        // collected. The whole word "Foxes" must be bold although only "fox" was typed.
        drawn.setHtml(qobject_cast<PromptHistoryTableCell *>(
            sheet->promptListTableView->cellForRow(IndexPath::forRow(0)))
                          ->promptTextLabel->text());
        QStringList bold;
        for (QTextBlock block = drawn.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().charFormat().fontWeight() >= QFont::Bold)
                    bold.append(fragment.fragment().text());
            }
        }
        QCOMPARE(bold, QStringList {QStringLiteral("Foxes")});

        // The field now holds "FOX castle". One stored prompt has the castle and two have a fox,
        // but none has both, so an empty table proves that all the words are required.
        QTest::keyClicks(sheet->searchField, QStringLiteral(" castle"));
        QCOMPARE(sheet->promptListTableView->numberOfRowsInSection(0), 0);
        QCOMPARE(sheet->emptyStateLabel()->text(), QStringLiteral("No prompt has those words"));

        // The row chosen is the one shown, not the one at that place in the whole history.
        sheet->searchField->setText(QStringLiteral("fox"));
        sheet->promptListTableView->layoutSubviewsNow();
        QWidget *row = sheet->promptListTableView->cellForRow(IndexPath::forRow(1));
        // Under the filter row 1 is "a red fox", while row 1 of the whole history is "Foxes in the
        // snow". An index used on the wrong list would hand back the latter.
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(m_createScreen.texts, QStringList {QStringLiteral("a red fox")});
    }

    void aTapOnTheDimmedBackgroundCloses()
    {
        storeHistory({QStringLiteral("a red fox")});
        const auto sheet = openSheet();
        QTest::mouseClick(sheet->transparentBackgroundView, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!sheet);
        QVERIFY(m_createScreen.texts.isEmpty());
    }

    // The limit lies between 160, which still returns, and 161, which closes. The negative
    // distance pulls the sheet upwards, where it must not follow.
    void aDragFollowsTheFingerAndClosesPastTheThreshold_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("closes");
        QTest::newRow("100 points: returns") << 100 << false;
        QTest::newRow("160 points: returns") << 160 << false;
        QTest::newRow("161 points: closes") << 161 << true;
        QTest::newRow("200 points: closes") << 200 << true;
        QTest::newRow("upwards: returns") << -80 << false;
    }

    void aDragFollowsTheFingerAndClosesPastTheThreshold()
    {
        QFETCH(int, distance);
        QFETCH(bool, closes);
        storeHistory({QStringLiteral("a red fox")});
        const auto sheet = openSheet();
        // The resting place is noted before the first drag, as both the position during the drag
        // and the return are measured from it.
        const int restingTop = sheet->promptHistoryContainerView->y();
        const int sheetHeight = sheet->promptHistoryContainerView->height();

        drag(sheet, distance, false);
        if (distance > 0) {
            QCOMPARE(sheet->sheetTranslation(), double(distance));
            QCOMPARE(sheet->promptHistoryContainerView->y(), restingTop + distance);
            // The dimming fades in proportion to the part of the sheet's height that has been
            // pulled down: with a sheet 400 high, a drag of 100 leaves 0.75. The small tolerance
            // covers floating-point rounding.
            QVERIFY(qAbs(sheet->dimmingAlpha() - (1.0 - double(distance) / sheetHeight)) < 1e-9);
        } else {
            QCOMPARE(sheet->promptHistoryContainerView->y(), restingTop);
        }

        // This is a second press, gripping the sheet where the first drag left it. The limit
        // applies to this drag's own distance, so the row of 160 must still return although the
        // sheet has been pulled before.
        drag(sheet, distance, true);
        if (closes) {
            // The sheet may already be destroyed here, in which case it counts as fully faded;
            // otherwise its dimming must have reached zero before it goes.
            QCOMPARE(sheet ? sheet->dimmingAlpha() : 0.0, 0.0);
            QTRY_VERIFY(!sheet);
        } else {
            QVERIFY(sheet);
            QCOMPARE(sheet->sheetTranslation(), 0.0);
            QCOMPARE(sheet->promptHistoryContainerView->y(), restingTop);
            QCOMPARE(sheet->dimmingAlpha(), 1.0);
        }
        QVERIFY(m_createScreen.texts.isEmpty());
    }

    void followsTheStoredTheme_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<UserInterfaceStyle>("style");
        QTest::newRow("dark") << QVariant(0) << UserInterfaceStyle::Dark;
        QTest::newRow("light") << QVariant(1) << UserInterfaceStyle::Light;
    }

    void followsTheStoredTheme()
    {
        QFETCH(QVariant, stored);
        QFETCH(UserInterfaceStyle, style);
        // The theme is stored before the sheet is opened, so the style is checked as the sheet
        // starts with it.
        QVERIFY(PreferencesStore::standard().setValue(PreferenceKeys::selectedTheme, stored));
        const auto sheet = openSheet();
        QCOMPARE(sheet->overrideUserInterfaceStyle(), style);
    }

    // Either empty message must stand out from the sheet in either theme (contrast of at least
    // 3:1, as for large text).
    void theEmptyMessagesAreReadableInBothThemes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("searching");
        QTest::newRow("no match, dark") << QVariant(0) << true;
        QTest::newRow("no match, light") << QVariant(1) << true;
        QTest::newRow("no history yet, dark") << QVariant(0) << false;
        QTest::newRow("no history yet, light") << QVariant(1) << false;
    }

    void theEmptyMessagesAreReadableInBothThemes()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, searching);
        QVERIFY(PreferencesStore::standard().setValue(PreferenceKeys::selectedTheme, stored));
        // The search needs a stored prompt that lacks the typed word, otherwise the message for an
        // empty history would be the one measured.
        if (searching)
            storeHistory({QStringLiteral("a red fox")});
        else
            PreferencesStore::standard().removeValue(PreferenceKeys::promptHistoryData);
        const auto sheet = openSheet();
        if (searching)
            QTest::keyClicks(sheet->searchField, QStringLiteral("castle"));
        QLabel *empty = sheet->emptyStateLabel();
        QVERIFY(empty);
        const QColor text = empty->palette().color(QPalette::WindowText);
        const QImage drawn = sheet->promptHistoryContainerView->grab().toImage();
        // Samples the sheet's own colour in the middle, just above its lower edge. The position
        // comes from the size of the picture and not of the widget, so it also holds on a scaled
        // display.
        const QColor sheetColour = drawn.pixelColor(drawn.width() / 2, drawn.height() - 4);
        // Relative luminance, from 0 for black to 1 for white. Each channel is made linear first,
        // because the stored values are not proportional to light.
        const auto luminance = [](const QColor &colour) {
            const auto linear = [](double channel) {
                return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
                + 0.0722 * linear(colour.blueF());
        };
        const double lighter = std::max(luminance(text), luminance(sheetColour));
        const double darker = std::min(luminance(text), luminance(sheetColour));
        // Sorting the two values first makes the ratio at least 1 whichever of text and sheet is
        // lighter. Equal colours give 1, and white on black gives 1.05 / 0.05 = 21.
        const double contrast = (lighter + 0.05) / (darker + 0.05);
        QVERIFY2(contrast >= 3.0,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), sheetColour.name()).arg(contrast)));
    }
};

QTEST_MAIN(tst_PromptHistorySheet)
#include "tst_PromptHistorySheet.moc"
