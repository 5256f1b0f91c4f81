/*
 * Checks how DeploymentConfig::load combines built-in defaults, a configuration file and an
 * environment. The layering test writes a file and sets a variable only where its row asks for
 * them, then compares the backend URL: the variable wins over the file and the file over the
 * default. The other test loads with neither source and expects the key, the flag and the mail
 * password to be empty, then supplies key and flag through the environment.
 */
#include "platform/DeploymentConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDeploymentConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layering_data();
    void layering();
    void secretsHaveNoBuiltInValue();
};

void TestDeploymentConfig::layering_data()
{
    QTest::addColumn<QByteArray>("fileText");
    QTest::addColumn<QString>("environmentValue");
    QTest::addColumn<QString>("expectedBackend");

    // Empty file text means that no file is written, and a null string that the variable stays
    // unset.
    QTest::newRow("built-in default") << QByteArray() << QString() << "http://127.0.0.1:8787/";
    QTest::newRow("file overrides default")
        << QByteArray("[backend]\nbaseUrl=https://file.example/\n") << QString() << "https://file.example/";
    QTest::newRow("environment overrides file")
        << QByteArray("[backend]\nbaseUrl=https://file.example/\n") << "https://env.example/"
        << "https://env.example/";
}

void TestDeploymentConfig::layering()
{
    QFETCH(QByteArray, fileText);
    QFETCH(QString, environmentValue);
    QFETCH(QString, expectedBackend);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brisma.conf"));
    if (!fileText.isEmpty()) {
        // The QFile lives in this block alone: its destructor flushes and closes it, so load()
        // below finds the complete text.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileText);
    }
    QProcessEnvironment environment;
    if (!environmentValue.isNull())
        environment.insert(QStringLiteral("BRISMA_BACKEND_URL"), environmentValue);

    const auto config = DeploymentConfig::load(path, environment);
    QCOMPARE(config.backendBaseUrl.toString(), expectedBackend);
}

void TestDeploymentConfig::secretsHaveNoBuiltInValue()
{
    QTemporaryDir dir;
    // none.conf is not created, so with the empty environment nothing but built-in values can show
    // up here.
    const auto empty = DeploymentConfig::load(dir.filePath(QStringLiteral("none.conf")), {});
    QVERIFY(empty.asyncServiceApiKey.isEmpty());
    QVERIFY(empty.asyncServiceClientFlag.isEmpty());
    QVERIFY(empty.smtpPassword.isEmpty());

    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("BRISMA_ASYNC_API_KEY"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    environment.insert(
        QStringLiteral("BRISMA_ASYNC_CLIENT_FLAG"), QStringLiteral("fedcba9876543210fedcba9876543210"));
    const auto configured = DeploymentConfig::load(dir.filePath(QStringLiteral("none.conf")), environment);
    QCOMPARE(configured.asyncServiceApiKey, QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(configured.asyncServiceClientFlag, QStringLiteral("fedcba9876543210fedcba9876543210"));
}

QTEST_GUILESS_MAIN(TestDeploymentConfig)
#include "tst_DeploymentConfig.moc"
