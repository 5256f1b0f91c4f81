#include "platform/WeakDelegate.h"

#include <QTest>
#include <memory>

class Listener
{
public:
    virtual ~Listener() = default;
    virtual void heard(int value) = 0;
};

class Screen : public QObject, public Listener
{
public:
    void heard(int value) override { last = value; }
    int last = 0;
};

class TestWeakDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsWhileAliveAndFindsNothingAfter();
};

void TestWeakDelegate::callsWhileAliveAndFindsNothingAfter()
{
    auto screen = std::make_unique<Screen>();
    WeakDelegate<Listener> delegate(screen.get());
    QVERIFY(delegate);
    delegate->heard(7);
    QCOMPARE(screen->last, 7);

    screen.reset();
    QVERIFY(!delegate);
    QCOMPARE(delegate.get(), nullptr);
    QVERIFY(!WeakDelegate<Listener>());

    Listener *plain = new Screen; // held through the protocol pointer, as setters receive it
    WeakDelegate<Listener> throughProtocol(plain);
    delete plain;
    QVERIFY(!throughProtocol);
}

QTEST_GUILESS_MAIN(TestWeakDelegate)
#include "tst_WeakDelegate.moc"
