/*
 * Drives screens with synthetic key presses and checks which screen closes, which button is
 * clicked and where the focus lands. Qt Test runs init() before each test row, giving it a fresh
 * fixture with a two-button root screen and its navigation controller. A test then puts more
 * screens on top by pushing or presenting them, sends keys through press() and reads the outcome
 * from the controllers or from focusName(). The focus checks compare button object names, which
 * are built from the name of the screen.
 */
#include "platform/ui/AdaptivePresentationControllerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen with two buttons, named after the screen.
class ButtonScreen : public ViewController
{
public:
    // The name is the prefix of both buttons' object names: "sheet" gives "sheet.first" and
    // "sheet.second", the strings the focus checks compare with.
    explicit ButtonScreen(const QString &name)
    {
        setObjectName(name);
        // Qt's default tab order follows the order of creation, so first has to be made before
        // second for Tab to visit them in that order.
        first = addButton(name + QStringLiteral(".first"), 40);
        second = addButton(name + QStringLiteral(".second"), 100);
    }

    QPushButton *first;
    QPushButton *second;

private:
    QPushButton *addButton(const QString &name, int y)
    {
        auto *button = new QPushButton(name, this);
        button->setObjectName(name);
        button->setGeometry(20, y, 200, 40);
        return button;
    }
};

// Keeps the dismissal callbacks in the order they arrive, so that a test can check the sequence as
// well as the fact that both came.
class ClosingDelegate : public QObject, public AdaptivePresentationControllerDelegate
{
public:
    ViewController::ModalPresentationStyle adaptivePresentationStyle(PopoverPresentationController *) override
    {
        return ViewController::ModalPresentationStyle::None;
    }
    void presentationControllerWillDismiss(PopoverPresentationController *) override { calls << "will"; }
    void presentationControllerDidDismiss(PopoverPresentationController *) override { calls << "did"; }
    QStringList calls;
};

} // namespace

class tst_KeyboardCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    // A QPointer turns null when its object is destroyed, so these two do not dangle once
    // cleanup() has reset the fixture.
    QPointer<NavigationController> m_navigation;
    QPointer<ButtonScreen> m_root;

    // As the keyboard delivers it: to the focus widget, or to the window when nothing has it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Looked up anew for each key, because the key before may have moved the focus or closed
        // the screen that held it.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_fixture->window(), key, modifiers);
    }

    QString focusName() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        m_root = m_fixture->show(new ButtonScreen(QStringLiteral("root")), true);
        m_navigation = m_fixture->navigation();
        // QApplication::focusWidget() reports a widget only while the application has the focus.
        // Without this wait a setFocus() could still be pending when press() looks for its target.
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->window()));
    }

    void cleanup() { m_fixture.reset(); }

    void escapeClosesOnlyTheScreenOnTop_data()
    {
        // The enum travels as an int, which needs no metatype declaration of its own; the test
        // casts it back.
        QTest::addColumn<int>("style");
        QTest::newRow("sheet") << int(ViewController::ModalPresentationStyle::PageSheet);
        QTest::newRow("over the current screen")
            << int(ViewController::ModalPresentationStyle::OverCurrentContext);
        QTest::newRow("full screen") << int(ViewController::ModalPresentationStyle::FullScreen);
    }

    // Stacks three levels, root, pushed page and presented sheet, and expects each Escape to take
    // away one level at most.
    void escapeClosesOnlyTheScreenOnTop()
    {
        QFETCH(int, style);
        auto *pushed = new ButtonScreen(QStringLiteral("pushed"));
        m_navigation->pushViewController(pushed, false);
        auto *sheet = new ButtonScreen(QStringLiteral("sheet"));
        sheet->setModalPresentationStyle(ViewController::ModalPresentationStyle(style));
        pushed->present(sheet, false);
        sheet->second->setFocus();

        press(Qt::Key_Escape);
        // The first Escape ends the presentation but must leave the page under it on the
        // navigation stack.
        QVERIFY(!pushed->presentedViewController());
        QCOMPARE(m_navigation->topViewController(), pushed);

        // With no presentation left, the same key now pops the page.
        press(Qt::Key_Escape);
        QCOMPARE(m_navigation->topViewController(), m_root.data());
        // The root has nothing to close.
        press(Qt::Key_Escape);
        QCOMPARE(m_navigation->topViewController(), m_root.data());
        QCOMPARE(m_fixture->window()->rootViewController(), m_navigation.data());
    }

    void escapeClosesAPopoverAsATapOutsideWould()
    {
        ClosingDelegate delegate;
        auto *popover = new ButtonScreen(QStringLiteral("popover"));
        popover->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
        popover->setPreferredContentSize(QSize(240, 160));
        // The source view is the second button while the focus is set on the first, so finding
        // "root.first" later shows that opening the popover did not move the focus.
        popover->popoverPresentationController()->setSourceView(m_root->second);
        popover->popoverPresentationController()->setDelegate(&delegate);
        m_root->first->setFocus();
        m_root->present(popover, false);
        // A popover leaves the focus on the control it was opened from.
        QCOMPARE(focusName(), QStringLiteral("root.first"));

        press(Qt::Key_Escape);
        QVERIFY(!m_root->presentedViewController());
        // Compared right after the key press without waiting, so both callbacks have to arrive
        // while the key is being handled.
        QCOMPARE(delegate.calls, (QStringList {"will", "did"}));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // Keypad keys carry KeypadModifier, so this row shows that a press is accepted even though
        // its modifiers are not empty.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("space, as before") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("ctrl+return is a command, not a press")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QSignalSpy clicked(m_root->second, &QPushButton::clicked);
        // Watches the neighbour too: a key that reached the wrong button would otherwise show only
        // as a missing click.
        QSignalSpy other(m_root->first, &QPushButton::clicked);
        m_root->second->setFocus(Qt::TabFocusReason);
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(other.count(), 0);
    }

    void tabMovesOnlyWithinTheScreenOnTopAndTheFocusComesBack()
    {
        m_root->second->setFocus(Qt::TabFocusReason);
        auto *sheet = new ButtonScreen(QStringLiteral("sheet"));
        sheet->setModalPresentationStyle(ViewController::ModalPresentationStyle::PageSheet);
        m_root->present(sheet, false);
        // Nothing below the sheet takes keys any more.
        QVERIFY(!m_root->isAncestorOf(QApplication::focusWidget()));

        QStringList visited;
        // Four steps over two buttons make two full rounds, so the step from sheet.second back to
        // sheet.first is covered as well.
        for (int step = 0; step < 4; ++step) {
            press(Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, (QStringList {"sheet.first", "sheet.second", "sheet.first", "sheet.second"}));
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QStringLiteral("sheet.first"));

        press(Qt::Key_Escape);
        QVERIFY(!m_root->presentedViewController());
        // It is the second button, focused before the sheet came, that gets the focus back, not
        // simply the first control of the screen.
        QCOMPARE(focusName(), QStringLiteral("root.second"));
    }

    // Whatever comes on top takes the focus to its first control, and what it covered gets it
    // back when it goes; the focus never rests on something hidden or covered.
    void theFocusFollowsWhatIsOnTop_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::newRow("a sheet") << false;
        QTest::newRow("a page pushed on the stack") << true;
    }

    void theFocusFollowsWhatIsOnTop()
    {
        QFETCH(bool, pushed);
        m_root->second->setFocus(Qt::TabFocusReason);
        auto *next = new ButtonScreen(QStringLiteral("next"));
        if (pushed) {
            m_navigation->pushViewController(next, false);
        } else {
            next->setModalPresentationStyle(ViewController::ModalPresentationStyle::PageSheet);
            m_root->present(next, false);
        }
        // Polled, because the focus may move only once the event loop has run.
        QTRY_COMPARE(focusName(), QStringLiteral("next.first"));
        QVERIFY(!m_root->second->hasFocus());

        if (pushed)
            m_navigation->popViewController(false);
        else
            next->dismiss(false);
        QTRY_COMPARE(focusName(), QStringLiteral("root.second"));
        QVERIFY(QApplication::focusWidget()->isVisible());
    }
};

QTEST_MAIN(tst_KeyboardCommands)
#include "tst_KeyboardCommands.moc"
