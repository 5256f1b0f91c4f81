/*
 * Exercises mail composing from the composer's buttons down to the bytes a server receives.
 * configure() sets the server and sender address, openComposer() then presents the composer, and
 * the callback it passes fills a Finish that the test inspects. For real sending, a small SMTP
 * server lives in the test's own thread, so it answers only while the test runs the event loop, as
 * the QTRY macros do. Other tests call the header, encryption and mailto helpers directly or use a
 * scripted composer, with no network involved.
 */
#include "platform/DeploymentConfig.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/MailtoLink.h"
#include "platform/ui/ScriptedMailComposer.h"
#include "platform/ui/SmtpMailComposer.h"
#include "platform/ui/SmtpMailSender.h"
#include "support/ScreenFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

namespace {

// Just enough of a mail server on the loopback address to receive one message.
class FakeSmtpServer : public QObject
{
public:
    FakeSmtpServer()
    {
        // No port is given, so the system picks a free one; tests read it from port() to build
        // their URL.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // The socket starts out as a child of m_server; this ties its life to the fake server
            // object instead.
            socket->setParent(this);
            // In SMTP the server speaks first: a client waits for this greeting before it sends a
            // command.
            socket->write("220 fake ESMTP ready\r\n");
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }

    // Holds the lines received outside the message, without their line ends; the message itself
    // goes to data, with CRLF after each line and without the closing dot.
    QStringList commands;
    QByteArray data;
    bool refuseRecipients = false;

private:
    void serve(QTcpSocket *socket)
    {
        // TCP keeps no line boundaries: one read may bring half a command or several. An
        // unfinished tail stays in m_buffer until the next readyRead completes it. Buffer and
        // state belong to the server and not to the socket, so it handles one client at a time.
        m_buffer += socket->readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end);
            // Drops the line together with its CRLF: for "QUIT\r\n" end is 4 and 6 bytes go.
            m_buffer.remove(0, end + 2);
            if (m_inData) {
                // A line with a single dot ends the message and is not part of it. Other lines are
                // kept as they came, with no dot-stuffing undone.
                if (line == ".") {
                    m_inData = false;
                    socket->write("250 Queued\r\n");
                } else {
                    data += line + "\r\n";
                }
                // Keeps message lines out of commands, even one that looks like "QUIT".
                continue;
            }
            commands << QString::fromUtf8(line);
            // SMTP verbs may come in any case, and those told apart here have four letters.
            const QByteArray verb = line.left(4).toUpper();
            // A reply of several lines has a hyphen after the code on all but its last line, so
            // the client reads on after "250-" and stops at "250 ".
            if (verb == "EHLO" || verb == "HELO")
                socket->write("250-fake greets you\r\n250 8BITMIME\r\n");
            else if (verb == "MAIL")
                socket->write("250 OK\r\n");
            else if (verb == "RCPT")
                socket->write(refuseRecipients ? "550 No such user here\r\n" : "250 OK\r\n");
            else if (verb == "DATA") {
                // Set within the loop, so lines already waiting in the buffer behind DATA count as
                // message text.
                m_inData = true;
                socket->write("354 End data with <CR><LF>.<CR><LF>\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 Bye\r\n");
                // Closes only after pending bytes are written, so the goodbye still reaches the
                // client.
                socket->disconnectFromHost();
            } else
                socket->write("250 OK\r\n");
        }
    }

    QTcpServer m_server;
    QByteArray m_buffer;
    bool m_inData = false;
};

// done tells a callback that ran apart from the default values, since Failed is also a result that
// tests expect.
struct Finish
{
    bool done = false;
    MailComposeResult result = MailComposeResult::Failed;
    std::optional<QString> error;
};

MailComposeRequest feedbackRequest()
{
    return {{QStringLiteral("support@tolvane.test")}, QStringLiteral("Feedback for Tolvane.Ai"),
        QStringLiteral("\n\n\nDevice Name: box \n System Name: Debian")};
}

} // namespace

class TestMailComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void withoutAServerMailCannotBeSent_data();
    void withoutAServerMailCannotBeSent();
    void sendingDeliversTheMessageToTheServer();
    void aRefusedMessageStaysInTheComposer();
    void cancellingAnUntouchedMessageClosesAtOnce();
    void cancellingAnEditedMessageOffersToSaveTheDraft();
    void headersCannotBeSplitByTheUsersText();
    void passwordsAreOnlySentEncryptedOffThisMachine_data();
    void passwordsAreOnlySentEncryptedOffThisMachine();
    void scriptedComposerAnswersAsScripted();
    void aMailtoLinkCarriesEveryFieldIntact_data();
    void aMailtoLinkCarriesEveryFieldIntact();

private:
    void configure(const QString &smtpUrl, const QString &from);
    MailComposeController *openComposer(Finish *finish);

    std::unique_ptr<ScreenFixture> m_fixture;
    ViewController *m_root = nullptr;
};

void TestMailComposer::init()
{
    m_fixture = std::make_unique<ScreenFixture>();
    QVERIFY(m_fixture->isValid());
    m_root = m_fixture->show(new ViewController);
}

void TestMailComposer::cleanup()
{
    m_fixture.reset();
    // The current configuration is static and outlives the fixture; restoring the default keeps
    // one test's server settings out of the next.
    DeploymentConfig::setCurrent(DeploymentConfig());
}

void TestMailComposer::configure(const QString &smtpUrl, const QString &from)
{
    m_fixture->configure([&](DeploymentConfig &config) {
        config.smtpUrl = QUrl(smtpUrl);
        config.mailFrom = from;
    });
}

// Returns null when the root presents nothing or something other than a mail composer. The
// callback keeps the pointer it is given, so the Finish has to be alive when the result comes.
MailComposeController *TestMailComposer::openComposer(Finish *finish)
{
    // The SmtpMailComposer is a temporary that is gone after this statement, so the open composer
    // and its callback have to work without it.
    SmtpMailComposer().present(m_root, feedbackRequest(), nullptr,
        [finish](MailComposeResult result, const std::optional<QString> &error) {
            finish->done = true;
            finish->result = result;
            finish->error = error;
        });
    return qobject_cast<MailComposeController *>(m_root->presentedViewController());
}

// Each row spoils one condition: no URL, a URL with the wrong scheme, or a usable URL without a
// sender.
void TestMailComposer::withoutAServerMailCannotBeSent_data()
{
    QTest::addColumn<QString>("smtpUrl");
    QTest::addColumn<QString>("from");

    QTest::newRow("no server configured") << QString() << QStringLiteral("app@tolvane.test");
    QTest::newRow("not a mail server address")
        << QStringLiteral("https://mail.tolvane.test") << QStringLiteral("app@tolvane.test");
    QTest::newRow("no sender address") << QStringLiteral("smtp://127.0.0.1:2525") << QString();
}

void TestMailComposer::withoutAServerMailCannotBeSent()
{
    QFETCH(QString, smtpUrl);
    QFETCH(QString, from);

    configure(smtpUrl, from);
    SmtpMailComposer composer;
    QVERIFY(!composer.canSendMail());

    Finish finish;
    QVERIFY2(!openComposer(&finish), "no composer opens");
    QVERIFY2(!finish.done, "the result comes later, not inside present");
    // The comma expression runs the main queue on each poll and then tests done, because the
    // failure is delivered through that queue.
    QTRY_VERIFY((m_fixture->runMainQueue(), finish.done));
    QCOMPARE(finish.result, MailComposeResult::Failed);
    QCOMPARE(finish.error, QStringLiteral("Mail is not set up on this device."));
}

void TestMailComposer::sendingDeliversTheMessageToTheServer()
{
    FakeSmtpServer server;
    configure(QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()), QStringLiteral("app@tolvane.test"));
    QVERIFY(SmtpMailComposer().canSendMail());

    Finish finish;
    auto *composer = openComposer(&finish);
    QVERIFY(composer);
    QCOMPARE(composer->recipientsField()->text(), QStringLiteral("support@tolvane.test"));
    QCOMPARE(composer->subjectField()->text(), QStringLiteral("Feedback for Tolvane.Ai"));
    // The added text has a line with a single dot, which would end the message early if it were
    // sent as it stands.
    composer->bodyField()->setPlainText(
        QStringLiteral("Lovely app.\n.\nReally.") + composer->bodyField()->toPlainText());

    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    // Sending only starts with the click: the fake server cannot answer before the test enters the
    // event loop below.
    QVERIFY(composer->isSending());
    QTRY_VERIFY_WITH_TIMEOUT(finish.done, 20000);
    QCOMPARE(finish.result, MailComposeResult::Sent);
    QVERIFY(!m_root->presentedViewController());

    QVERIFY(server.commands.contains(QStringLiteral("MAIL FROM:<app@tolvane.test>")));
    QVERIFY(server.commands.contains(QStringLiteral("RCPT TO:<support@tolvane.test>")));
    QVERIFY(server.data.contains("Subject: Feedback for Tolvane.Ai\r\n"));
    QVERIFY(server.data.contains("To: support@tolvane.test\r\n"));
    // The body begins after the first blank line, hence 4 for the two CRLFs. The line breaks of
    // the base64 text are taken out so that it decodes in one piece.
    const QByteArray encoded = server.data.mid(server.data.indexOf("\r\n\r\n") + 4).replace("\r\n", "");
    // Each "\n" of the edited text arrives as "\r\n", so the three line breaks before "Device
    // Name" come back as three CRLFs.
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(encoded)),
        QStringLiteral("Lovely app.\r\n.\r\nReally.\r\n\r\n\r\nDevice Name: box \r\n System Name: Debian"));
}

void TestMailComposer::aRefusedMessageStaysInTheComposer()
{
    FakeSmtpServer server;
    server.refuseRecipients = true;
    configure(QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()), QStringLiteral("app@tolvane.test"));
    Finish finish;
    auto *composer = openComposer(&finish);
    composer->sendButton()->click();
    // Waits for the alert and not for finish.done, because a refused message does not finish the
    // composer.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->alerts().presented().isEmpty(), 20000);
    QCOMPARE(m_fixture->alerts().lastPresented().title, QStringLiteral("Cannot Send Mail"));
    QVERIFY2(m_fixture->alerts().lastPresented().message.startsWith(QLatin1String("The message could not be sent")),
        qPrintable(m_fixture->alerts().lastPresented().message));
    QVERIFY(!finish.done);
    QCOMPARE(m_root->presentedViewController(), composer);
    QVERIFY(!composer->isSending());
    // An enabled send button, with the composer still open, lets the user correct the message and
    // try again.
    QVERIFY(composer->sendButton()->isEnabled());
}

void TestMailComposer::cancellingAnUntouchedMessageClosesAtOnce()
{
    // The test starts no server: the address only has to be good enough for the composer to open.
    configure(QStringLiteral("smtp://127.0.0.1:2525"), QStringLiteral("app@tolvane.test"));
    Finish finish;
    auto *composer = openComposer(&finish);
    composer->cancelButton()->click();
    // Checked without running the main queue: cancelling reports inside the click, unlike the
    // failure for missing setup.
    QVERIFY(finish.done);
    QCOMPARE(finish.result, MailComposeResult::Cancelled);
    QVERIFY(!m_root->presentedViewController());
}

void TestMailComposer::cancellingAnEditedMessageOffersToSaveTheDraft()
{
    configure(QStringLiteral("smtp://127.0.0.1:2525"), QStringLiteral("app@tolvane.test"));
    Finish finish;
    auto *composer = openComposer(&finish);
    // setText() clears the line edit's modified flag and emits no textEdited, so the composer has
    // to notice the edit in another way, such as by the text itself.
    composer->subjectField()->setText(QStringLiteral("Feedback: the ideas grid"));
    composer->cancelButton()->click();
    // The sheet is presented by the composer, which stays open beneath it until the user chooses.
    auto *sheet = qobject_cast<AlertController *>(composer->presentedViewController());
    QVERIFY(sheet);
    QCOMPARE(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    QVERIFY(!finish.done);

    QVERIFY(sheet->tapAction(QStringLiteral("Save Draft")));
    QVERIFY(finish.done);
    QCOMPARE(finish.result, MailComposeResult::Saved);
    const QDir drafts(MailComposeController::draftsFolder());
    QVERIFY(drafts.absolutePath().startsWith(DeploymentConfig::current().dataDir));
    const QStringList files = drafts.entryList({QStringLiteral("*.eml")});
    // Exactly one file also means that the drafts folder held none before this test.
    QCOMPARE(files.size(), 1);
    QFile draft(drafts.filePath(files.first()));
    QVERIFY(draft.open(QIODevice::ReadOnly));
    QVERIFY(draft.readAll().contains("Subject: Feedback: the ideas grid\r\n"));
}

void TestMailComposer::headersCannotBeSplitByTheUsersText()
{
    MailMessage message;
    message.from = QStringLiteral("app@tolvane.test");
    message.to = {QStringLiteral("support@tolvane.test")};
    message.subject = QStringLiteral("Hello\r\nBcc: victim@example.com");
    const QByteArray plain = SmtpMailSender::compose(message);
    // The line break collapses into one space, so the forged header remains visible but only as
    // part of the subject line.
    QVERIFY(plain.contains("Subject: Hello Bcc: victim@example.com\r\n"));
    QVERIFY(!plain.contains("\r\nBcc:"));

    message.subject = QStringLiteral("Grüße");
    // Headers carry ASCII only, so other text becomes a base64 encoded word: "Grüße" is seven
    // UTF-8 bytes and gives "=?UTF-8?B?R3LDvMOfZQ==?=".
    QVERIFY(SmtpMailSender::compose(message).contains(
        "Subject: =?UTF-8?B?" + QStringLiteral("Grüße").toUtf8().toBase64() + "?=\r\n"));

    // Put between the angle brackets of an SMTP command, this text would close them and add a
    // second RCPT line.
    QVERIFY(!SmtpMailSender::isValidAddress(QStringLiteral("a@b.c>\r\nRCPT TO:<x@y.z")));
    QVERIFY(!SmtpMailSender::isValidAddress(QStringLiteral("no-at-sign")));
    QVERIFY(SmtpMailSender::isValidAddress(QStringLiteral("first.last+tag@mail.tolvane.ai")));
}

// Encryption is demanded only when both conditions hold: there is a login to protect and the
// server is on another machine. The second and third rows each take one of them away.
void TestMailComposer::passwordsAreOnlySentEncryptedOffThisMachine_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("encrypted");

    QTest::newRow("remote server with a login") << "smtp://mail.tolvane.ai:587"
                                                << "app" << true;
    QTest::newRow("remote server without a login") << "smtp://mail.tolvane.ai:25"
                                                   << "" << false;
    QTest::newRow("a relay on this machine") << "smtp://127.0.0.1:25"
                                             << "app" << false;
}

void TestMailComposer::passwordsAreOnlySentEncryptedOffThisMachine()
{
    QFETCH(QString, url);
    QFETCH(QString, user);
    QFETCH(bool, encrypted);
    QCOMPARE(SmtpMailSender::requiresEncryption(
                 {QUrl(url), user, user.isEmpty() ? QString() : QStringLiteral("pw")}),
        encrypted);
}

void TestMailComposer::scriptedComposerAnswersAsScripted()
{
    ScriptedMailComposer composer;
    composer.finishNextWith(MailComposeResult::Sent);
    // record holds a reference to this list, so it has to outlive the queued callbacks that
    // runMainQueue() delivers.
    QList<MailComposeResult> results;
    const auto record = [&](MailComposeResult result, const std::optional<QString> &) { results << result; };
    composer.present(m_root, feedbackRequest(), nullptr, record);
    // Switched off between the two calls: the first request is answered with the scripted Sent,
    // the second with Failed. Both answers wait in the queue, in the order of the calls.
    composer.setCanSendMail(false);
    composer.present(m_root, feedbackRequest(), nullptr, record);
    QVERIFY(results.isEmpty());
    m_fixture->runMainQueue();
    QCOMPARE(results, (QList<MailComposeResult> {MailComposeResult::Sent, MailComposeResult::Failed}));
    QCOMPARE(composer.requests().first().subject, QStringLiteral("Feedback for Tolvane.Ai"));
}

void TestMailComposer::aMailtoLinkCarriesEveryFieldIntact_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("decodedBody");
    QTest::newRow("plain words") << "Feedback"
                                 << "Hello there"
                                 << "Hello there";
    // The lone "\n" gains a "\r", while the "\r\n" already there is not doubled.
    QTest::newRow("line breaks become CRLF") << "Feedback"
                                             << "one\ntwo\r\nthree"
                                             << "one\r\ntwo\r\nthree";
    // The literal "%20" has to be escaped once more, as "%2520", or decoding would turn it into a
    // space.
    QTest::newRow("field delimiters stay inside their field")
        << "a&b=c?d#e"
        << "x&subject=forged&cc=evil@example.invalid+1%20"
        << "x&subject=forged&cc=evil@example.invalid+1%20";
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Über café") << QStringLiteral("日本語 ✓") << QStringLiteral("日本語 ✓");
}

void TestMailComposer::aMailtoLinkCarriesEveryFieldIntact()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, decodedBody);
    // The second address has spaces around it, which must be gone from the comma-separated path.
    const QUrl link = MailtoLink::url(
        {{QStringLiteral("help@tolvane.test"), QStringLiteral(" ops@tolvane.test ")}, subject, body});

    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QStringLiteral("help@tolvane.test,ops@tolvane.test"));
    const QUrlQuery fields(link);
    // Unescaped, the "&subject=" and "&cc=" in the body of the delimiter row would count as two
    // more fields.
    QCOMPARE(fields.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(fields.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(fields.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), decodedBody);
    // What the desktop receives keeps a space as %20: some mail clients read a + as a plus.
    QVERIFY(!link.toEncoded().contains(' '));
}

QTEST_MAIN(TestMailComposer)
#include "tst_MailComposer.moc"
