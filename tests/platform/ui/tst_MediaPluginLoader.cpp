/*
 * Copies the built plug-in into temporary folders laid out like a build tree or an installation
 * and loads it through the loader's own search list. initTestCase() runs once beforehand: it takes
 * the plug-in's path from the environment and then clears the variable. The failure tests give the
 * loader a folder with no plug-in or with a broken one and look for a telling word in the error.
 */
#include "platform/ui/MediaPlugin.h"
#include "platform/ui/MediaPluginLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The media plug-in is found wherever the window's program may lie: beside it in the build tree,
// and in its own folder once installed; without it the reason is told.
class TestMediaPluginLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build tree's copy, which the test runner names; the folders below are looked in alone.
        m_built = QDir(qEnvironmentVariable("BRISMA_PLUGIN_DIR")).filePath(MediaPluginLoader::fileName);
        // When this fails, Qt Test runs none of the test functions, so a missing build shows as
        // one clear error.
        QVERIFY2(QFile::exists(m_built), qPrintable(m_built));
        qunsetenv("BRISMA_PLUGIN_DIR");
    }

    void foundWhereTheProgramLies_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("build tree: beside the program") << false;
        QTest::newRow("installed: in its own folder") << true;
    }

    void foundWhereTheProgramLies()
    {
        QFETCH(bool, installed);
        QTemporaryDir prefix;
        const QDir program(prefix.filePath(
            installed ? QStringLiteral(BRISMA_PROGRAM_INSTALL_DIR) : QStringLiteral("build/Brisma")));
        const QString folder
            = installed ? MediaPluginLoader::installedDirectory(program.path()) : program.path();
        // Checked before anything is created, so that a wrong folder cannot make the test write
        // outside its temporary directory.
        QVERIFY2(folder.startsWith(prefix.path() + QLatin1Char('/')), qPrintable(folder));
        if (installed)
            QCOMPARE(folder, prefix.filePath(QStringLiteral(BRISMA_PLUGIN_INSTALL_DIR)));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_built, QDir(folder).filePath(MediaPluginLoader::fileName)));

        QString error;
        // The search starts from the program's path alone; the loader has to arrive at the folder
        // by itself.
        MediaPlugin *plugin
            = MediaPluginLoader::load(MediaPluginLoader::searchDirectories(program.path()), &error);
        QVERIFY2(plugin, qPrintable(error));
        QVERIFY(error.isEmpty());
    }

    void aMissingPluginIsTold()
    {
        QTemporaryDir prefix;
        QString error;
        QVERIFY(!MediaPluginLoader::load(MediaPluginLoader::searchDirectories(prefix.path()), &error));
        QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));
    }

    void aDamagedPluginIsTold()
    {
        QTemporaryDir prefix;
        // The right name with the wrong content: the file is found, so the error must differ from
        // the one for a missing plug-in.
        QFile file(QDir(prefix.path()).filePath(MediaPluginLoader::fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library");
        file.close();
        QString error;
        QVERIFY(!MediaPluginLoader::load({prefix.path()}, &error));
        QVERIFY2(error.contains(QStringLiteral("cannot be loaded")), qPrintable(error));
    }

private:
    QString m_built;
};

QTEST_MAIN(TestMediaPluginLoader)
#include "tst_MediaPluginLoader.moc"
