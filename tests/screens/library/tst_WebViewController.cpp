/*
 * Pushes or presents WebViewController on a real navigation stack and checks that the setting type
 * decides its title and its PDF. A test takes its controller from makeDocument() and hands it to
 * the navigation controller that init() reads from a fresh fixture. The PDF behind the view is
 * loaded a second time with QPdfDocument, so that its text and page size can be checked apart from
 * the widget that shows it.
 */
#include "platform/ui/DocumentView.h"
#include "platform/ui/NavigationController.h"
#include "screens/library/WebViewController.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPdfDocument>
#include <QTest>
#include <QToolButton>

// QTest data tables carry their values through the metatype system, so the enum has to be declared
// before it can be a column.
Q_DECLARE_METATYPE(SettingType)

class tst_WebViewController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // Reads null instead of dangling once the controller has been destroyed.
    QPointer<NavigationController> m_navigation;

    // The type is set before the caller shows the controller, otherwise it would still carry the
    // default, the terms. The returned QPointer turns null when the controller is destroyed, which
    // the back test relies on.
    QPointer<WebViewController> makeDocument(SettingType type)
    {
        auto *document = AppStoryboard(AppStoryboard::main).instantiate<WebViewController>();
        document->settingType = type;
        return document;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_fixture->show(new ViewController, true);
        m_navigation = m_fixture->navigation();
    }

    void cleanup() { m_fixture.reset(); }

    // Each row's document is the one it names, readable, and about what it says it is.
    void showsTheDocumentOfItsType_data()
    {
        QTest::addColumn<SettingType>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("privacy notice") << SettingType::privacy << "Privacy Policy"
                                        << "Privacy Notice"
                                        << "There are no accounts";
        QTest::newRow("terms of service") << SettingType::terms << "Terms of Service"
                                          << "Terms of Service"
                                          << "Acceptable use";
        QTest::newRow("prompt guide")
            << SettingType::howToCreateThePerfectPrompt << "How to Create the Perfect Prompt"
            << "How to Create the Perfect Prompt"
            << "CFG scale";
    }

    void showsTheDocumentOfItsType()
    {
        QFETCH(SettingType, type);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, phrase);
        const auto document = makeDocument(type);
        m_navigation->pushViewController(document, false);

        QCOMPARE(document->titleLabel->text(), title);
        DocumentView *page = document->policyWebView;
        // The page need not be visible at the moment the push returns, so the event loop is given
        // time.
        QTRY_VERIFY(page->isVisible());
        QVERIFY(page->pageCount() > 0);

        QPdfDocument pdf;
        QCOMPARE(pdf.load(page->filePath()), QPdfDocument::Error::None);
        QString text;
        for (int index = 0; index < pdf.pageCount(); ++index)
            text += pdf.getAllText(index).text() + QLatin1Char('\n');
        // simplified() folds line breaks and runs of spaces into single spaces, so a heading or
        // phrase that the layout breaks over two lines still matches.
        QVERIFY2(text.simplified().startsWith(heading), qPrintable(text.left(80)));
        QVERIFY2(text.simplified().contains(phrase, Qt::CaseInsensitive), qPrintable(phrase));
        // Sized for a phone: the page is narrow, so the text stays readable fitted to the width.
        QVERIFY(pdf.pagePointSize(0).width() < 320);
        // One continuous text: no gap between pages cuts a sentence in two.
        QCOMPARE(pdf.pageCount(), 1);
    }

    void aTypeWithoutADocumentShowsAnEmptyPage()
    {
        // The message expected next comes through this debug category, and an ignored message that
        // never arrives fails the test, so the category is switched on first.
        QLoggingCategory::setFilterRules(QStringLiteral("brisma.diagnostics.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "cannot get path");
        const auto document = makeDocument(SettingType::emialSupport);
        m_navigation->pushViewController(document, false);
        // Filter rules hold for the whole process, so the rule is taken back for the tests that
        // follow.
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(document->titleLabel->text(), QStringLiteral("Email Support"));
        QCOMPARE(document->policyWebView->pageCount(), 0);
        QVERIFY(document->policyWebView->filePath().isEmpty());
    }

    void aNewDocumentShowsTheTerms() { QCOMPARE(WebViewController().settingType, SettingType::terms); }

    void backPopsWhenPushedAndDismissesWhenPresented_data()
    {
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed") << false;
        QTest::newRow("presented") << true;
    }

    void backPopsWhenPushedAndDismissesWhenPresented()
    {
        QFETCH(bool, presented);
        const auto document = makeDocument(SettingType::privacy);
        if (presented)
            m_navigation->present(document, false);
        else
            m_navigation->pushViewController(document, false);

        QTest::mouseClick(document->backButton, Qt::LeftButton);
        // One controller is left in both rows: the pop takes the stack from two back to one, while
        // presenting never added to it.
        QCOMPARE(m_navigation->viewControllers().size(), 1);
        QVERIFY(!m_navigation->presentedViewController());
        // Leaving the screen must also destroy the controller. The wait leaves room for a deferred
        // delete.
        QTRY_VERIFY(!document);
    }
};

QTEST_MAIN(tst_WebViewController)
#include "tst_WebViewController.moc"
