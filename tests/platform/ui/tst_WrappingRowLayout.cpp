/*
 * Checks where WrappingRowLayout puts fixed-size buttons in a widget that is never shown. With no
 * window to drive the layout, the tests call heightForWidth(), sizeHint() and setGeometry()
 * themselves and then read the buttons' positions. Fixed button sizes keep the numbers independent
 * of style and font.
 */
#include "platform/ui/WrappingRowLayout.h"

#include <QPushButton>
#include <QTest>

// A row of buttons that wraps on a narrow window rather than squeezing its labels.
class tst_WrappingRowLayout : public QObject
{
    Q_OBJECT

private slots:
    void wrapsWhereTheNextItemWouldNotFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("rows"); // the row each of the four buttons lands on
        // Four buttons of 100 × 30, 10 apart, inside margins of 5.
        QTest::newRow("all on one row") << 440 << QList<int> {0, 0, 0, 0};
        // A full row needs 4 × 100 + 3 × 10 + 2 × 5 = 440, so 439 sends the last button down.
        QTest::newRow("one point short") << 439 << QList<int> {0, 0, 0, 1};
        QTest::newRow("two a row") << 300 << QList<int> {0, 0, 1, 1};
        // The 50 points inside the margins are too few for a button, yet each one still gets a row
        // of its own.
        QTest::newRow("narrower than a button") << 60 << QList<int> {0, 1, 2, 3};
    }

    void wrapsWhereTheNextItemWouldNotFit()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, rows);
        QWidget bar;
        auto *layout = new WrappingRowLayout(&bar, 10);
        layout->setContentsMargins(5, 5, 5, 5);
        QList<QPushButton *> buttons;
        for (int index = 0; index < 4; ++index) {
            auto *button = new QPushButton(&bar);
            button->setFixedSize(100, 30);
            layout->addWidget(button);
            buttons.append(button);
        }
        // Row numbers never fall along the list, so the last button's row gives the count: {0, 0,
        // 1, 1} makes 2 rows and a height of 5 + 60 + 10 + 5 = 80.
        const int rowCount = rows.last() + 1;
        QCOMPARE(layout->heightForWidth(width), 5 + rowCount * 30 + (rowCount - 1) * 10 + 5);
        bar.resize(width, layout->heightForWidth(width));
        layout->setGeometry(bar.rect());
        for (int index = 0; index < 4; ++index) {
            QCOMPARE(buttons.at(index)->y(), 5 + rows.at(index) * 40);
            QVERIFY(buttons.at(index)->x() >= 5);
        }
    }

    void hiddenItemsTakeNoRoom()
    {
        QWidget bar;
        auto *layout = new WrappingRowLayout(&bar, 10);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *first = new QPushButton(&bar);
        auto *hidden = new QPushButton(&bar);
        auto *last = new QPushButton(&bar);
        for (QPushButton *button : {first, hidden, last}) {
            button->setFixedSize(100, 30);
            layout->addWidget(button);
        }
        // The bar is never shown, so isVisible() is false for all three buttons and the layout has
        // to go by the explicit hide(). Two buttons and one gap make 210; a gap kept for the
        // hidden one would make 220.
        hidden->hide();
        QCOMPARE(layout->sizeHint(), QSize(210, 30));
        layout->setGeometry(QRect(0, 0, 210, 30));
        QCOMPARE(last->pos(), QPoint(110, 0));
    }
};

QTEST_MAIN(tst_WrappingRowLayout)
#include "tst_WrappingRowLayout.moc"
