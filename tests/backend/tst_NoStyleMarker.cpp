/*
 * Checks the marker's removal at two levels. The table sends prompts through
 * GenerationRequest::fromForm alone and compares what is left of them. The second test starts a
 * real BackendServer in front of a fake diffusion server, sends one prompt over HTTP and looks at
 * both ends: the body that reached the fake server and the JSON that came back to the client.
 */
#include "BackendTestClient.h"
#include "FakeDiffusionServer.h"
#include "generation/GenerationRequest.h"
#include "server/BackendServer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The client ends a prompt sent without a style in "No Style". That is a marker: the painter,
// a diffusion server and the reply never see it.
class TestNoStyleMarker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markerIsTakenOffTheEnd_data();
    void markerIsTakenOffTheEnd();

    void diffusionServerAndReplyGetThePromptWithoutIt();
};

// The rule the rows describe: the marker goes only from the end, as often as it stands there, with
// or without a space before it, and only in this exact case. White space around it goes too.
void TestNoStyleMarker::markerIsTakenOffTheEnd_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("marker after a space") << "a lighthouse on a cliff at night No Style"
                                          << "a lighthouse on a cliff at night";
    QTest::newRow("marker twice, from an older history entry")
        << "a lighthouse No Style No Style" << "a lighthouse";
    QTest::newRow("marker right after the prompt") << "a castleNo Style" << "a castle";
    QTest::newRow("trailing white space") << "a fox No Style  \n" << "a fox";
    QTest::newRow("a style's words stay") << "a fox oil painting" << "a fox oil painting";
    QTest::newRow("the words inside the prompt stay") << "No Style poster of a fox" << "No Style poster of a fox";
    QTest::newRow("other case is the user's") << "a poster, no style" << "a poster, no style";
    // Taking the marker off would leave an empty prompt, which the form refuses, so here the words
    // stay.
    QTest::newRow("only the words: nothing else to paint") << "No Style" << "No Style";
}

void TestNoStyleMarker::markerIsTakenOffTheEnd()
{
    QFETCH(QString, sent);
    QFETCH(QString, prompt);
    FormFields form;
    // The fields come from the test client, so the table covers the same form that the HTTP test
    // sends.
    const QMap<QString, QString> fields = BackendTestClient::generation(sent, 64, 64, 1, 7);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        form.texts.insert(it.key(), it.value());
    const auto parsed = GenerationRequest::fromForm(form);
    QVERIFY2(std::holds_alternative<GenerationRequest>(parsed),
        qPrintable(std::get_if<QString>(&parsed) ? *std::get_if<QString>(&parsed) : QString()));
    QCOMPARE(std::get<GenerationRequest>(parsed).prompt, prompt);
}

void TestNoStyleMarker::diffusionServerAndReplyGetThePromptWithoutIt()
{
    // Declared before the server, so it is still there when the server is destroyed.
    FakeDiffusionServer upstream;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    BackendConfig config;
    config.host = QStringLiteral("127.0.0.1");
    // Port 0 lets the system choose a free one, so the address is known only after start and the
    // client is made from baseUrl after that.
    config.port = 0;
    config.dataDir = dir.path();
    config.diffusionServers = {upstream.url()};
    auto server = std::make_unique<BackendServer>(config);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    BackendTestClient client(server->baseUrl());

    const auto result = client.generate(
        BackendTestClient::generation(QStringLiteral("a lighthouse on a cliff at night No Style"), 64, 64, 1, 7));
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(upstream.lastBody().value(QStringLiteral("prompt")).toString(),
        QStringLiteral("a lighthouse on a cliff at night"));
    const QJsonArray images = BackendTestClient::json(result).object().value(QStringLiteral("images")).toArray();
    // Guards the next check as well: a failed QCOMPARE leaves the test before first is called on
    // an empty array.
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("prompt")),
        QJsonValue(QStringLiteral("a lighthouse on a cliff at night")));
}

QTEST_GUILESS_MAIN(TestNoStyleMarker)
#include "tst_NoStyleMarker.moc"
