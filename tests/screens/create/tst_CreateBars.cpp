/*
 * Asks for the number-of-images picker in two situations, on an edit screen and on a screen that
 * already has another on top, and checks who presents it and whether the spotlight overlay is
 * there. init() and cleanup() build and drop the fixture around each test. Screens leave part of
 * their work to the main queue, so runMainQueue() follows a presentation or a click before the
 * outcome is checked.
 */
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationContainer.h"
#include "screens/create/CreateScreenTest.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/ViewTag.h"

#include <QPushButton>
#include <QtTest>

// The create screen's create bars and the number-of-images picker they open.
class tst_CreateBars : public QObject, private CreateScreenTest
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void numberPickerOpensOnTheStoredCountInAnEditScreen();
    void numberPickerStaysShutUnderAnotherScreen();
};

void tst_CreateBars::numberPickerOpensOnTheStoredCountInAnEditScreen()
{
    StabilityAiData data;
    data.prompt = QStringLiteral("a red fox");
    data.numberOfImages = 8;
    EditResultReceiver receiver;
    CreateStyleViewController *editor = presentEditScreen(data, &receiver);
    // The count is read from the accessory bar, but the click below goes to the button of the
    // other bar, so both bars are covered.
    QCOMPARE(editor->createViewAsInputAccessoryView->numberOfImagesAccessoryButton->text(),
        QStringLiteral("8 images"));

    QTest::mouseClick(editor->createWithImagesView()->imagesButton, Qt::LeftButton);
    runMainQueue();

    NumberOfImagesPopUpViewController *picker = editor->numberOfImagesPopUpVC();
    QCOMPARE(picker->presentingViewController(), editor);
    QCOMPARE(picker->currentNumberOfOutputImages, NumberOfOutputImages::eight);
    QVERIFY(picker->isVisible());
    QCOMPARE(
        picker->popoverPresentationController()->sourceView(), editor->createWithImagesView()->imagesButton);
    QVERIFY(ViewTag::firstChildWithTag(editor, Spotlight::overlayTag));

    // A tap outside closes the picker through the popover and takes the spotlight with it.
    QWidget *layer = picker;
    // Walks up from the picker to the container around it, which takes the outside tap. With no
    // such parent, layer ends as null and the check stops the test before the click.
    while (layer && !qobject_cast<PresentationContainer *>(layer))
        layer = layer->parentWidget();
    QVERIFY(layer);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    // The comma expression runs the main queue on each poll, so queued closing work can finish;
    // the extra parentheses keep the comma from splitting the macro's arguments.
    QTRY_VERIFY((runMainQueue(), !editor->presentedViewController()));
    QVERIFY(!ViewTag::firstChildWithTag(editor, Spotlight::overlayTag));
}

void tst_CreateBars::numberPickerStaysShutUnderAnotherScreen()
{
    CreateStyleViewController *screen = showRootScreen();
    screen->applyPromptText(QStringLiteral("a red fox"));
    auto *cover = new ViewController;
    cover->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    screen->present(cover, false);
    runMainQueue();

    // The cover lies over the button, so the handler is called directly instead of through a
    // click.
    screen->didOptionImageCountSelectionViewPopUp(screen->createWithImagesView()->imagesButton);
    runMainQueue();

    QCOMPARE(screen->presentedViewController(), cover);
    QVERIFY(!cover->presentedViewController());
    QVERIFY(!ViewTag::firstChildWithTag(cover, Spotlight::overlayTag));
}

QTEST_MAIN(tst_CreateBars)
#include "tst_CreateBars.moc"
