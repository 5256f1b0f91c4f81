/*
 * Checks the JSON form of the project listing by storing projects in a real database and reading
 * back what the command prints. initTestCase() points the shared database at a temporary folder,
 * and init() empties it, so each row starts with no projects. The test then fills the store
 * through store(), captures the command's text with listing(), and compares it both as text and as
 * parsed data. The database has to be configured before the other helpers run, because they fetch
 * it from the same shared manager.
 */
#include "cli/ConsoleOutput.h"
#include "cli/ProjectsCommand.h"
#include "platform/DeploymentConfig.h"
#include "store/DBManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The JSON listing is written one project at a time; what comes out must still be the one
// document a reader expects, in the layout the listing has always had.
class tst_ProjectsCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;

    // One transaction for all of them: several hundred separate writes take seconds.
    static void store(const QStringList &prompts, int images)
    {
        // A failed QVERIFY in here leaves only this helper; the calling test runs on with the
        // failure already recorded.
        ObjectStore *objects = DBManager::shared().localDB();
        QVERIFY(objects->write([&] {
            for (const QString &prompt : prompts) {
                PromptStabilityData project;
                project.propmt = prompt;
                project.width = 512;
                project.height = 768;
                project.egine = QStringLiteral("Stable Diffusion v2.1");
                project.sampler = QStringLiteral("k_euler");
                project.isDraft = true;
                for (int index = 0; index < images; ++index) {
                    ResultImage image;
                    image.url = QStringLiteral("http://127.0.0.1:9/%1/%2.png").arg(prompt.size()).arg(index);
                    // Seeds count up from 40, so four pictures get 40, 41, 42 and 43. The test
                    // uses the last one to see that picture order survived.
                    image.seed = 40 + index;
                    project.resultImages.append(image);
                }
                // Returning the failed result hands it to write(), whose own result the QVERIFY
                // around it checks.
                if (StoreResult added = objects->add(project); !added)
                    return added;
            }
            return StoreResult::success();
        }));
    }

    static QString listing()
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        ConsoleOutput output(outStream, errStream);
        // A nonzero status only prints a warning. The text is still returned, so the caller's
        // comparisons decide the outcome.
        if (ProjectsCommand::run(true, QString(), output) != 0)
            qWarning("%s", qPrintable(err));
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        DeploymentConfig config;
        config.dataDir = m_data.path();
        DeploymentConfig::setCurrent(config);
        DBManager::shared().configureLocalDB();
        QVERIFY(DBManager::shared().localDB());
    }

    // Runs before m_data is destroyed, so the database is closed by the time its folder is
    // removed.
    void cleanupTestCase() { DBManager::shared().closeLocalDB(); }

    void init()
    {
        ObjectStore *objects = DBManager::shared().localDB();
        for (const PromptStabilityData &project : objects->allPromptStabilityData())
            QVERIFY(objects->write([&] { return objects->deleteObject(project); }));
    }

    void theListingIsOneIndentedDocument_data()
    {
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("images");

        QTest::newRow("no projects") << QStringList() << 0;
        QTest::newRow("one project without pictures") << QStringList {QStringLiteral("lone")} << 0;
        QTest::newRow("quotes, line breaks and other scripts") << QStringList {
            QStringLiteral("a \"quoted\"\nprompt"), QStringLiteral("日本の庭 🌸"),
            QStringLiteral("back\\slash\ttab")} << 4;
        QTest::newRow("control characters, slashes and separators") << QStringList {
            QStringLiteral("bell\u0007 and delete\u007f"), QStringLiteral("a/b <c> & d"),
            QStringLiteral("line\u2028separator \u00e9\u00e8")} << 1;
        // More than one written part: the parts must join without a seam.
        QStringList many;
        for (int index = 0; index < 400; ++index)
            many.append(QStringLiteral("project number %1").arg(index));
        QTest::newRow("several hundred projects") << many << 4;
    }

    void theListingIsOneIndentedDocument()
    {
        QFETCH(QStringList, prompts);
        QFETCH(int, images);
        store(prompts, images);

        const QString out = listing();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Only an array will do, also for the row without projects.
        QVERIFY(document.isArray());
        // Byte for byte what writing the whole list as one document gives.
        QCOMPARE(out, QString::fromUtf8(document.toJson(QJsonDocument::Indented).trimmed()) + u'\n');

        const QJsonArray list = document.array();
        QStringList listed;
        for (const QJsonValue &project : list) {
            listed.append(project[QStringLiteral("propmt")].toString());
            QCOMPARE(project[QStringLiteral("resultImages")].toArray().size(), images);
        }
        // Compares order as well as content: projects must be listed in the order they were
        // stored.
        QCOMPARE(listed, prompts);
        // Rows without pictures skip this, among them the one without projects, so last() is not
        // called on an empty array.
        if (images > 0) {
            const QJsonObject last = list.last()[QStringLiteral("resultImages")].toArray().last().toObject();
            QCOMPARE(last[QStringLiteral("seed")].toInt(), 40 + images - 1);
        }
    }
};

QTEST_GUILESS_MAIN(tst_ProjectsCommand)
#include "tst_ProjectsCommand.moc"
