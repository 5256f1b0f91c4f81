/*
 * Checks small visual helpers for widgets: spotlight overlay, blurred background, rounded border,
 * toast and styled label text. The tests set up plain widgets at known positions, call the helper,
 * then probe single pixels of a grabbed image or read back geometry, tags and attributes. Fades
 * and deletions may finish later, so those checks wait with the QTRY macros. The toast's delay
 * runs on a main queue that the test advances by hand.
 */
#include "platform/ManualMainQueue.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/widgets/AttributedText.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/Toast.h"
#include "shell/widgets/ViewLayer.h"
#include "shell/widgets/ViewTag.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {

// Paints its whole area in one flat colour, so a probed pixel tells whether this view, something
// over it or something behind it was drawn.
class FilledView : public QWidget
{
public:
    FilledView(const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

class TestViewHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, so the queue that the toast test installs is taken out even when that
    // test stops early.
    void cleanup() { MainQueue::setShared(nullptr); }
    void spotlightDimsAllButTheTargetAndGoesAway();
    void spotlightIgnoresAControlOutsideItsContainer();
    void blurShowsWhatLiesBehindItDarkened();
    void addingABlurBackgroundReplacesTheOldOne();
    void borderStaysAboveLaterChildren();
    void toastIsPaddedAndFadesAfterTwoSeconds();
    void attributedTextCarriesKerningAndColour();
};

void TestViewHelpers::spotlightDimsAllButTheTargetAndGoesAway()
{
    QWidget container;
    container.resize(300, 400);
    auto *box = new QWidget(&container);
    auto *target = new QWidget(box);
    // The target lies inside a box, so its place has to be mapped to the container: (20 + 10, 100
    // + 20) = (30, 120), with a size of 80 by 40.
    box->setGeometry(20, 100, 200, 100);
    target->setGeometry(10, 20, 80, 40);
    container.show();

    QWidget *overlay = Spotlight::show(target, 8.0, &container);
    QVERIFY(overlay);
    QCOMPARE(ViewTag::firstChildWithTag(&container, Spotlight::overlayTag), overlay);
    // The overlay covers the whole container, so without this attribute it would swallow the
    // clicks meant for the target.
    QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(overlay->geometry(), container.rect());

    const QColor plain = QColor(container.palette().color(QPalette::Window));
    // Pixels are compared only after the fade; before that the dimming would be weaker than its
    // final state.
    QTRY_COMPARE(ViewAlpha::alpha(overlay), 1.0); // faded in
    const QImage painted = container.grab().toImage();
    QCOMPARE(painted.pixelColor(30 + 40, 120 + 20), plain); // the hole over the target
    // The point is 5 pixels left of and above the target's corner at (30, 120).
    QVERIFY(painted.pixelColor(25, 115) != plain); // dimmed outside the target, near its edge
    QVERIFY(painted.pixelColor(5, 5) != plain);

    // QPointer turns null when the widget is deleted, so the deletion can be watched without
    // touching a dead object.
    QPointer<QWidget> watched(overlay);
    Spotlight::remove(&container);
    // The tag must be gone as soon as remove returns, while the widget itself may be deleted a
    // little later.
    QCOMPARE(ViewTag::firstChildWithTag(&container, Spotlight::overlayTag), nullptr);
    QTRY_VERIFY(!watched);
}

// A control under another screen is no child of the screen on top: nothing is lit, nothing breaks.
void TestViewHelpers::spotlightIgnoresAControlOutsideItsContainer()
{
    QWidget screenBelow;
    auto *control = new QWidget(&screenBelow);
    control->setGeometry(10, 10, 40, 20);
    QWidget screenOnTop;
    QCOMPARE(Spotlight::show(control, 8.0, &screenOnTop), nullptr);
    QCOMPARE(ViewTag::firstChildWithTag(&screenOnTop, Spotlight::overlayTag), nullptr);
}

void TestViewHelpers::blurShowsWhatLiesBehindItDarkened()
{
    QWidget window;
    window.resize(200, 200);
    new FilledView(Qt::red, &window);
    // This finds the red view because it is the only FilledView so far; the green one is created
    // further down.
    window.findChild<FilledView *>()->setGeometry(0, 0, 200, 200);
    auto *host = new QWidget(&window);
    host->setGeometry(50, 50, 100, 100);
    auto *above = new FilledView(Qt::green, &window); // stacked above the host: not behind the blur
    above->setGeometry(50, 50, 100, 100);
    above->hide();
    window.show();
    above->show();

    BlurView *blur = BlurView::addBlurBackground(host, 1.0, 0.0);
    blur->refresh();
    // Pixel (50, 50) of the blur is (100, 100) in the window, the middle of the red area and well
    // away from blurred edges.
    const QColor seen = blur->grab().toImage().pixelColor(50, 50);
    // Pure red would read 255, so a value between 60 and 200 means darkened but still visible.
    // Green of 40 or more would mean that the view above the host was captured too.
    QVERIFY2(seen.red() > 60 && seen.green() < 40 && seen.red() < 200,
        qPrintable(QStringLiteral("%1").arg(seen.name())));
}

void TestViewHelpers::addingABlurBackgroundReplacesTheOldOne()
{
    QWidget view;
    view.resize(120, 40);
    auto *child = new QLabel(QStringLiteral("Copy"), &view);
    BlurView::addBlurBackground(&view, 0.7, 20.0);
    BlurView *second = BlurView::addBlurBackground(&view, 1.0, 0.0);
    view.show();
    QCOMPARE(view.findChildren<BlurView *>().size(), 1);
    // Qt draws children in list order, so the first is the lowest. The label was created earlier,
    // so the blur has to be moved beneath it.
    QCOMPARE(view.children().constFirst(), second); // at the back, below the label
    QVERIFY(second->testAttribute(Qt::WA_TransparentForMouseEvents));
    view.resize(200, 60);
    // The blur must follow the size of its view without being added again.
    QCOMPARE(second->geometry(), QRect(0, 0, 200, 60));
    QVERIFY(child);
}

void TestViewHelpers::borderStaysAboveLaterChildren()
{
    QWidget view;
    view.resize(100, 40);
    ViewLayer::roundCorners(&view, ViewLayer::allCorners, 20.0);
    ViewLayer::setBorder(&view, QStringLiteral("startImageBorderColor"), 1.0);
    // With a radius of 20 the corner's circle is centred on (20, 20). Point (0, 0) lies about 28
    // pixels from it, so it is outside the mask.
    QVERIFY(!view.mask().contains(QPoint(0, 0))); // the corner is cut away
    QVERIFY(view.mask().contains(QPoint(50, 20)));

    auto *late = new FilledView(Qt::blue, &view);
    late->setGeometry(view.rect());
    view.show();
    // A new child goes on top of the others, so the border has to raise itself again; this may
    // take a turn of the event loop.
    QTRY_VERIFY(view.children().constLast() != late);
    const QImage painted = view.grab().toImage();
    // Row 0 belongs to the border of width 1, while the centre probed next must still show the
    // child.
    QVERIFY(painted.pixelColor(50, 0) != QColor(Qt::blue)); // the border is drawn over the child
    QCOMPARE(painted.pixelColor(50, 20), QColor(Qt::blue));
}

void TestViewHelpers::toastIsPaddedAndFadesAfterTwoSeconds()
{
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    QWidget view;
    view.resize(390, 844);
    QPointer<QLabel> toast = Toast::show(QStringLiteral("Your art is here"), QRect(205, 45, 120, 50), &view);
    QVERIFY(toast);
    QCOMPARE(toast->text(), QStringLiteral(" Your art is here "));
    QCOMPARE(toast->geometry(), QRect(205, 45, 120, 50));

    ViewAnimation::setAnimationsEnabled(false); // the 3 s fade ends at once
    queue->advance(1.9);
    // Deletes what deleteLater has already queued, so a toast dismissed too early would be gone by
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(toast);
    QCOMPARE(ViewAlpha::alpha(toast), 1.0);
    // 1.9 + 0.1 makes the full two seconds.
    queue->advance(0.1);
    QTRY_VERIFY(!toast);
    // The switch is global, so it is turned on again for later tests.
    ViewAnimation::setAnimationsEnabled(true);
}

void TestViewHelpers::attributedTextCarriesKerningAndColour()
{
    AttributedText text;
    text.font = QFont(QStringLiteral("Inter"));
    text.colour = QColor(Qt::yellow);
    text.text = QStringLiteral("No history yet");
    text.kerning = 0.91;
    text.lineSpacing = 8.0;
    text.alignment = Qt::AlignHCenter;

    QLabel label;
    text.applyTo(&label);
    // 0.91 * 64 is 58.24, kept as 58, and 58 / 64 is about 0.906, well within the tolerance.
    QVERIFY(qAbs(label.font().letterSpacing() - 0.91) < 0.02); // kept in 64ths of a point
    QCOMPARE(label.font().letterSpacingType(), QFont::AbsoluteSpacing);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::yellow));
    // Tested as a bit, since the alignment may carry a vertical flag too.
    QVERIFY(label.alignment() & Qt::AlignHCenter);
    QVERIFY(label.text().contains(QStringLiteral("No history yet")));
    // The line spacing travels as rich text markup in the label's text, which is why the text
    // above is searched for and not compared whole.
    QVERIFY(label.text().contains(QStringLiteral("line-height")));
}

QTEST_MAIN(TestViewHelpers)
#include "tst_ViewHelpers.moc"
