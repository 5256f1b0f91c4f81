/*
 * Parses a progress reply with GenerationProgress::fromJson and compares the line
 * GenerationProgressText::describe makes of it. Each row holds the raw JSON and the expected text,
 * so parsing, limiting and rounding are tested together.
 */
#include "core/model/GenerationProgress.h"
#include "core/viewmodel/GenerationProgressText.h"

#include <QTest>

// The backend's progress reply as the user reads it, and figures from the network kept within
// what can be shown.
class TestGenerationProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describesWhereTheGenerationIs_data();
    void describesWhereTheGenerationIs();
};

void TestGenerationProgress::describesWhereTheGenerationIs_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("line");

    // 95 s is 1.58 minutes and reads as 2, so minutes are not cut down.
    QTest::newRow("waiting third") << QByteArray(R"({"state":"queued","queuePosition":3,"secondsLeft":95})")
                                   << "Place 3 in the queue · about 2 min left";
    QTest::newRow("waiting, no estimate yet")
        << QByteArray(R"({"state":"queued","queuePosition":1})") << "Place 1 in the queue";
    // Percent is cut down and seconds are rounded up: 0.429 gives 42%, 11.2 s gives 12 s.
    QTest::newRow("second of four") << QByteArray(
        R"({"state":"running","progress":0.429,"picture":2,"pictures":4,"secondsLeft":11.2})")
                                    << "Picture 2 of 4 · 42% · about 12 s left";
    QTest::newRow("one picture") << QByteArray(
        R"({"state":"running","progress":0.5,"picture":1,"pictures":1})")
                                 << "50%";
    // 3900 s is 65 minutes, split into 1 h 5 min.
    QTest::newRow("hours") << QByteArray(
        R"({"state":"running","progress":0.01,"picture":1,"pictures":8,"secondsLeft":3900})")
                           << "Picture 1 of 8 · 1% · about 1 h 5 min left";
    // Progress 7 is capped at 100%, picture 99 at the 4 pictures there are, and a negative time
    // left is dropped from the line.
    QTest::newRow("figures out of range")
        << QByteArray(R"({"state":"running","progress":7,"picture":99,"pictures":4,"secondsLeft":-5})")
        << "Picture 4 of 4 · 100%";
    QTest::newRow("over") << QByteArray(R"({"state":"finished","progress":1})") << "Finishing";
}

void TestGenerationProgress::describesWhereTheGenerationIs()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, line);
    const auto progress = GenerationProgress::fromJson(reply);
    QVERIFY(progress);
    QCOMPARE(GenerationProgressText::describe(*progress), line);
    // A reply with an error and no state gives no progress.
    QVERIFY(!GenerationProgress::fromJson(R"({"success":false,"error":"No generation"})"));
}

QTEST_GUILESS_MAIN(TestGenerationProgress)
#include "tst_GenerationProgress.moc"
