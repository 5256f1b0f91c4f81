/*
 * Checks two queues that run closures later on behalf of a context object: ManualMainQueue, whose
 * time the tests move with advance(), and EventLoopMainQueue, which needs a running event loop.
 * Both must drop work whose context has been destroyed before its turn.
 */
#include "platform/EventLoopMainQueue.h"
#include "platform/ManualMainQueue.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class TestMainQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manualQueueRunsOnlyWhatCameDue();
    void manualQueueRunsInDueOrderIncludingChainedWork();
    void workOfAGoneContextIsDropped();
    void eventLoopQueueRunsLaterAndDropsGoneContexts();
};

void TestMainQueue::manualQueueRunsOnlyWhatCameDue()
{
    ManualMainQueue queue;
    QObject context;
    QStringList ran;
    queue.asyncAfter(2.0, &context, [&] { ran << "review"; });
    queue.asyncAfter(5.0, &context, [&] { ran << "close"; });

    queue.advance(1.99);
    QVERIFY(ran.isEmpty());
    queue.advance(0.01);
    QCOMPARE(ran, QStringList {"review"});
    queue.advance(2.99);
    QCOMPARE(ran, QStringList {"review"});
    // The steps add up: 1.99 + 0.01 + 2.99 + 0.01 = 5.00, the moment "close" is due.
    queue.advance(0.01);
    QCOMPARE(ran, (QStringList {"review", "close"}));
    QCOMPARE(queue.pendingCount(), 0);
}

void TestMainQueue::manualQueueRunsInDueOrderIncludingChainedWork()
{
    ManualMainQueue queue;
    QObject context;
    QStringList ran;
    queue.asyncAfter(0.3, &context, [&] { ran << "third"; });
    queue.async(&context, [&] {
        ran << "first";
        queue.asyncAfter(0.1, &context, [&] { ran << "second"; });
    });
    // One step covers three due times: 0, 0.1 and 0.3. The chained work counts its delay from the
    // moment "first" runs; counted from the end of the step it would be due at 1.1 and missing
    // from the list.
    queue.advance(1.0);
    QCOMPARE(ran, (QStringList {"first", "second", "third"}));
}

void TestMainQueue::workOfAGoneContextIsDropped()
{
    ManualMainQueue queue;
    auto context = std::make_unique<QObject>();
    bool ran = false;
    queue.asyncAfter(2.0, context.get(), [&] { ran = true; });
    context.reset();
    // The entry goes away with its context, before time moves at all.
    QCOMPARE(queue.pendingCount(), 0);
    queue.advance(3.0);
    QVERIFY(!ran);
}

void TestMainQueue::eventLoopQueueRunsLaterAndDropsGoneContexts()
{
    EventLoopMainQueue queue;
    QObject kept;
    auto dropped = std::make_unique<QObject>();
    int keptRuns = 0;
    bool droppedRan = false;
    queue.asyncAfter(0.01, &kept, [&] { ++keptRuns; });
    queue.async(dropped.get(), [&] { droppedRan = true; });
    QCOMPARE(keptRuns, 0); // never runs inline
    dropped.reset();
    // The dropped closure was queued without a delay, so it would have had its turn by the time
    // the delayed one has run.
    QTRY_COMPARE(keptRuns, 1);
    QVERIFY(!droppedRan);
}

QTEST_GUILESS_MAIN(TestMainQueue)
#include "tst_MainQueue.moc"
