/*
 * Checks the rule that decides what deleting the current image does: which position goes, whether
 * the project goes with it, and which image is current next. It works on a plain list of addresses
 * and an index, so no window, store or server is needed.
 */
#include "screens/library/ProjectImageRemoval.h"

#include <QTest>

using Urls = QList<std::optional<QString>>;
// Lets the list type serve as a column of test data.
Q_DECLARE_METATYPE(Urls)

class tst_TryTheseIdeasImageRemoval : public QObject
{
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<Urls>("urls");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("removesProject");
        QTest::addColumn<int>("next");

        const Urls three {QString("a"), QString("b"), QString("c")};
        QTest::newRow("second of three: the third moves into its place")
            << three << 1 << true << 1 << false << 1;
        // The next index counts in the shortened list. The expected values follow the smaller of
        // the removed position and the last index left: here the smaller of 2 and 1.
        QTest::newRow("last of three: the second becomes current") << three << 2 << true << 2 << false << 1;
        QTest::newRow("first of three") << three << 0 << true << 0 << false << 0;
        QTest::newRow("first of two: one remains")
            << Urls {QString("a"), QString("b")} << 0 << true << 0 << false << 0;
        QTest::newRow("last of two: one remains")
            << Urls {QString("a"), QString("b")} << 1 << true << 1 << false << 0;
        QTest::newRow("only image removes the project") << Urls {QString("a")} << 0 << true << 0 << true << 0;
        // The image is looked up by address, so index 2 resolves to position 0, and b becomes
        // current.
        QTest::newRow("duplicate address removes the first copy")
            << Urls {QString("a"), QString("b"), QString("a")} << 2 << true << 0 << false << 0;
        QTest::newRow("images without address match each other")
            << Urls {QString("a"), std::nullopt, std::nullopt} << 2 << true << 1 << false << 1;
        // In rows where nothing is found, the last three columns are fillers that the test does
        // not read.
        QTest::newRow("no images") << Urls {} << 0 << false << 0 << false << 0;
        QTest::newRow("index past the end") << three << 3 << false << 0 << false << 0;
        QTest::newRow("negative index") << three << -1 << false << 0 << false << 0;
    }

    void plan()
    {
        QFETCH(Urls, urls);
        QFETCH(int, current);
        QFETCH(bool, found);

        const auto removal = ProjectImageRemoval::plan(urls, current);
        QCOMPARE(removal.has_value(), found);
        if (!found)
            return;
        QTEST(removal->position, "position");
        QTEST(removal->removesProject, "removesProject");
        // Once the project is removed there is no next image, so that row's value is not compared.
        if (!removal->removesProject)
            QTEST(removal->nextImageIndex, "next");
    }
};

QTEST_GUILESS_MAIN(tst_TryTheseIdeasImageRemoval)
#include "tst_TryTheseIdeasImageRemoval.moc"
