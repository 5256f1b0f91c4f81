#include "shell/app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One window per data folder: a second launch hands its picture to the first and ends.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecondLaunchHandsOverItsPictureAndEnds();
    void oneFolderOneName();
    void aSecondListenerOnTheSameFolderIsRefused();
    void aSocketLeftByACrashIsTakenOver();
    void anOversizedRequestIsDropped();
};

void tst_SingleInstance::aSecondLaunchHandsOverItsPictureAndEnds()
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Brisma/brisma"));
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString picture = data.filePath(QStringLiteral("picture.png"));
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    QVERIFY(pixels.save(picture));

    SingleInstance first(SingleInstance::serverName(data.path()));
    QVERIFY2(first.listen(), qPrintable(first.errorString()));
    QSignalSpy handed(&first, &SingleInstance::activationRequested);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRISMA_DATA_DIR"), data.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Were it to open a window after all, it would not stay.
    environment.insert(QStringLiteral("BRISMA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(data.path());
    QSignalSpy finished(&second, &QProcess::finished);
    // A relative path: the running window gets it whole.
    second.start(program, {QStringLiteral("picture.png")});
    QVERIFY(second.waitForStarted());
    // The event loop runs while waiting: the first instance has to answer.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.constFirst().constFirst().toStringList(), QStringList {QDir(data.path()).absoluteFilePath(QStringLiteral("picture.png"))});
    // It ended without opening a window of its own: nothing reached the first frame's output.
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("Preferences.plist"))));
}

void tst_SingleInstance::oneFolderOneName()
{
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("inner")));
    QTemporaryDir other;
    const QString name = SingleInstance::serverName(data.path());
    QCOMPARE(SingleInstance::serverName(data.path() + QStringLiteral("/inner/../")), name);
    QVERIFY(SingleInstance::serverName(other.path()) != name);
}

void tst_SingleInstance::aSecondListenerOnTheSameFolderIsRefused()
{
    QTemporaryDir data;
    SingleInstance first(SingleInstance::serverName(data.path()));
    QVERIFY(first.listen());
    SingleInstance second(SingleInstance::serverName(data.path()));
    QVERIFY(!second.listen());
    QVERIFY(!second.errorString().isEmpty());
}

void tst_SingleInstance::aSocketLeftByACrashIsTakenOver()
{
    QTemporaryDir data;
    const QString name = SingleInstance::serverName(data.path());
    // What a crash leaves: the name taken in the file system, nobody answering on it.
    {
        QFile leftover(name);
        QVERIFY2(leftover.open(QIODevice::WriteOnly), qPrintable(name));
    }
    QVERIFY(!SingleInstance::handOver(name, {}, 500));
    SingleInstance instance(name);
    QVERIFY2(instance.listen(), qPrintable(instance.errorString()));
}

void tst_SingleInstance::anOversizedRequestIsDropped()
{
    QTemporaryDir data;
    SingleInstance first(SingleInstance::serverName(data.path()));
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleInstance::activationRequested);
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName(data.path()));
    QVERIFY(socket.waitForConnected(2000));
    // Far more than any list of pictures, and never a line end.
    socket.write(QByteArray(200 * 1024, 'x'));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(handed.size(), 0);
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
