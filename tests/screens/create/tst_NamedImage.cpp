#include "shell/widgets/NamedImage.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

// Assets are read by their file suffix alone, without asking every image-format plug-in: an
// asset whose suffix does not tell its format would come out empty.
class TestNamedImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyAssetReadsByItsName()
    {
        int assets = 0;
        QDirIterator it(QStringLiteral(":/images"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            ++assets;
            QVERIFY2(!NamedImage::named(file.completeBaseName()).isNull(), qPrintable(file.filePath()));
        }
        QVERIFY2(assets > 0, "the image assets are built in");
    }

    void anUnknownNameIsEmpty() { QVERIFY(NamedImage::named(QStringLiteral("noSuchAsset")).isNull()); }
};

QTEST_MAIN(TestNamedImage)
#include "tst_NamedImage.moc"
