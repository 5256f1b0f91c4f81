#include "shell/theme/AppStyle.h"
#include "shell/theme/IconPainter.h"
#include "support/ProcessMaps.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

namespace {

bool imagePluginLoaded()
{
    return processHasMapped("/imageformats/");
}

void drawCross(QPainter &painter, double side)
{
    painter.drawLine(QPointF(4, 4), QPointF(side - 4, side - 4));
    painter.drawLine(QPointF(side - 4, 4), QPointF(4, side - 4));
}

const QColor crossColour(10, 132, 255);

QIcon crossIcon()
{
    return IconPainter::icon(24, crossColour, 2.0, drawCross);
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

} // namespace

class TestDrawnIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theMenuBarLoadsNoImagePlugIn();
    void drawnAtTheSizeAndDensityAsked_data();
    void drawnAtTheSizeAndDensityAsked();
    void aDisabledIconIsGreyedByTheStyle();
};

void TestDrawnIcon::initTestCase()
{
    AppStyle::install();
    QVERIFY2(!imagePluginLoaded(), "nothing should have loaded an image plug-in before the tests");
}

void TestDrawnIcon::theMenuBarLoadsNoImagePlugIn()
{
    // The bar asks the style for its overflow chevron as it is made.
    QMenuBar bar;
    const QIcon chevron = bar.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    QVERIFY(!imagePluginLoaded());
    QVERIFY(opaquePixels(chevron.pixmap(QSize(16, 16), 1.0).toImage()) > 0);

    // The toolkit's own chevron is a picture whose format is looked up through every plug-in:
    // the probe above does see that happen.
    QProxyStyle plain(QStringLiteral("Fusion"));
    plain.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(imagePluginLoaded());
}

void TestDrawnIcon::drawnAtTheSizeAndDensityAsked_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<qreal>("density");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("its own size") << QSize(24, 24) << 1.0 << QSize(24, 24);
    QTest::newRow("twice the density") << QSize(24, 24) << 2.0 << QSize(48, 48);
    QTest::newRow("one and a half") << QSize(24, 24) << 1.5 << QSize(36, 36);
    QTest::newRow("smaller") << QSize(16, 16) << 1.0 << QSize(16, 16);
    QTest::newRow("a wide box keeps it square") << QSize(40, 20) << 1.0 << QSize(20, 20);
    QTest::newRow("never past three times its size") << QSize(200, 200) << 1.0 << QSize(72, 72);
}

void TestDrawnIcon::drawnAtTheSizeAndDensityAsked()
{
    QFETCH(QSize, asked);
    QFETCH(qreal, density);
    QFETCH(QSize, pixels);

    const QPixmap drawn = crossIcon().pixmap(asked, density);
    QCOMPARE(drawn.size(), pixels);
    QCOMPARE(drawn.devicePixelRatio(), density);
    // Drawn for those pixels, not a smaller drawing enlarged: the strokes keep their share of the
    // square (a 24-pixel drawing blown up to 72 would be the same, a blurred 8-pixel one not).
    const QImage image = drawn.toImage();
    const double share = double(opaquePixels(image)) / (image.width() * image.height());
    QVERIFY2(share > 0.15 && share < 0.45, qPrintable(QString::number(share)));
    QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 200);
    // Whole: the cross is as heavy on its right and bottom as on its left and top.
    const int half = image.width() / 2;
    const int left = opaquePixels(image.copy(0, 0, half, image.height()));
    const int right = opaquePixels(image.copy(image.width() - half, 0, half, image.height()));
    const int top = opaquePixels(image.copy(0, 0, image.width(), half));
    const int bottom = opaquePixels(image.copy(0, image.height() - half, image.width(), half));
    QVERIFY2(qAbs(left - right) <= left / 10 && qAbs(top - bottom) <= top / 10,
        qPrintable(QStringLiteral("left %1 right %2 top %3 bottom %4").arg(left).arg(right).arg(top).arg(bottom)));
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, 0)), 0);
}

void TestDrawnIcon::aDisabledIconIsGreyedByTheStyle()
{
    const QIcon icon = crossIcon();
    const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), normal.size());
    const QPoint centre(12, 12);
    QVERIFY(qAlpha(disabled.pixel(centre)) > 0);
    QVERIFY2(disabled.pixelColor(centre) != normal.pixelColor(centre), "the disabled look is the normal one");
    // The same look the toolkit gives an icon made of pictures.
    const QIcon pictures(IconPainter::pixmap(24, 1.0, crossColour, 2.0, drawCross));
    QCOMPARE(disabled.pixelColor(centre), pictures.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage().pixelColor(centre));
}

QTEST_MAIN(TestDrawnIcon)
#include "tst_DrawnIcon.moc"
