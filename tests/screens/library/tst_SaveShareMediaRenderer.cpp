/*
 * Checks that a picture is rendered at its point size times the screen's scale, in a format with
 * an alpha channel, and that a null picture gives a null result.
 */
#include "screens/library/ResultImageRenderer.h"

#include <QGuiApplication>
#include <QTest>

class tst_SaveShareMediaRenderer : public QObject
{
    Q_OBJECT

private slots:
    void rendersAtPointSizeAndScale_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("pictureRatio");
        QTest::addColumn<qreal>("screenScale");
        QTest::addColumn<QSize>("expectedPixels");

        // The expected size is pixels divided by the picture's ratio, times the screen's scale: 64
        // / 1 * 3 = 192 in the second row, 64 / 2 * 1 = 32 in the third.
        QTest::newRow("plain picture on a 1x screen") << QSize(64, 32) << 1.0 << 1.0 << QSize(64, 32);
        QTest::newRow("plain picture on a 3x screen") << QSize(64, 32) << 1.0 << 3.0 << QSize(192, 96);
        QTest::newRow("2x picture keeps its point size") << QSize(64, 32) << 2.0 << 1.0 << QSize(32, 16);
        // A scale of 0 would otherwise give an empty picture.
        QTest::newRow("no screen scale counts as 1") << QSize(10, 20) << 1.0 << 0.0 << QSize(10, 20);
    }

    void rendersAtPointSizeAndScale()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, pictureRatio);
        QFETCH(qreal, screenScale);
        QFETCH(QSize, expectedPixels);

        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setDevicePixelRatio(pictureRatio);

        const QImage rendered = ResultImageRenderer::render(picture, screenScale);
        QCOMPARE(rendered.size(), expectedPixels);
        // The source is RGB32, which has no alpha channel, so the result cannot simply be the
        // source handed back.
        QVERIFY(rendered.hasAlphaChannel());
        // The picture fills its own size: the centre and the corners are the picture's colour.
        QCOMPARE(rendered.pixelColor(rendered.width() / 2, rendered.height() / 2), QColor(Qt::red));
        QCOMPARE(rendered.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(rendered.pixelColor(rendered.width() - 1, rendered.height() - 1), QColor(Qt::red));
    }

    void nullPictureRendersNothing() { QVERIFY(ResultImageRenderer::render(QImage(), 2.0).isNull()); }
};

QTEST_MAIN(tst_SaveShareMediaRenderer)
#include "tst_SaveShareMediaRenderer.moc"
