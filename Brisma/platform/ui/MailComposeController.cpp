/*
 * Takes a mail draft from an editable form to one of three results: sent, saved or cancelled.
 * viewDidLoad() fills the form from the request, and message() reads it back for sending, saving
 * and the check for edits. send() checks the addresses and runs the sender on a worker thread;
 * askCancel() closes an unchanged draft at once and otherwise asks whether to delete or save it.
 * Each way out goes through finish(), which reports one result. m_sending turns away send and
 * cancel while a mail is on its way, and m_finished does so after the end.
 */
#include "platform/ui/MailComposeController.h"

#include "platform/AlertPresenter.h"
#include "platform/DeploymentConfig.h"
#include "platform/PlatformServices.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/SmtpMailSender.h"
#include "platform/ui/ToolkitColors.h"

#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

QWidget *hairline(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    // HexArgb keeps the alpha of the separator colour, which name() without it would drop.
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(ToolkitColors::current().separator.name(QColor::HexArgb)));
    return line;
}

QString fieldStyle()
{
    const auto &colors = ToolkitColors::current();
    return QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: transparent; border: none; color: %1; font-size: 16px;"
        " selection-background-color: %2; }")
        .arg(colors.textPrimary.name(), colors.accent.name());
}

} // namespace

MailComposeController::MailComposeController(const MailComposeRequest &request, const QString &from,
    Sender sender, MailComposer::Completion completion, QWidget *keeper)
    : ViewController(keeper)
    , m_request(request)
    , m_from(from)
    , m_sender(std::move(sender))
    , m_completion(std::move(completion))
{
    setObjectName(QStringLiteral("mailComposer"));
    setTitle(QStringLiteral("New Message"));
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

QStringList MailComposeController::splitRecipients(const QString &text)
{
    QStringList recipients;
    // Runs of commas, semicolons and white space count as one separator, so "a, b;c" gives a, b
    // and c. A display name with a space in it would be split as well.
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
        recipients.append(part.trimmed());
    return recipients;
}

QString MailComposeController::draftsFolder()
{
    // The configured data folder wins over the platform's own. The path is only put together here;
    // saveDraft() creates the folder.
    QString folder = DeploymentConfig::current().dataDir;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("Mail Drafts"));
}

void MailComposeController::viewDidLoad()
{
    const auto &colors = ToolkitColors::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    // %1 is the text colour, %2 takes extra rules such as the bold weight of Send, and %3 is the
    // colour while disabled.
    const QString barButton
        = QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: 17px;"
                         " padding: 8px; %2 } QPushButton:disabled { color: %3; }");
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("mailCancel"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(
        barButton.arg(colors.accent.name(), QString(), colors.textSecondary.name(QColor::HexArgb)));
    auto *heading = new QLabel(title(), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 17px; font-weight: 600;").arg(colors.textPrimary.name()));
    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setObjectName(QStringLiteral("mailSend"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(barButton.arg(colors.accent.name(), QStringLiteral("font-weight: 600;"),
        colors.textSecondary.name(QColor::HexArgb)));
    bar->addWidget(m_cancel);
    bar->addWidget(heading, 1);
    bar->addWidget(m_send);
    column->addLayout(bar);
    column->addWidget(hairline(this));

    const auto fieldRow = [&](const QString &caption, QLineEdit *field) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 10, 16, 10);
        auto *label = new QLabel(caption, this);
        label->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px;").arg(colors.textSecondary.name(QColor::HexArgb)));
        field->setStyleSheet(fieldStyle());
        row->addWidget(label);
        row->addWidget(field, 1);
        column->addLayout(row);
        column->addWidget(hairline(this));
    };
    m_to = new QLineEdit(m_request.recipients.join(QStringLiteral(", ")), this);
    m_to->setObjectName(QStringLiteral("mailTo"));
    fieldRow(QStringLiteral("To:"), m_to);
    m_subject = new QLineEdit(m_request.subject, this);
    m_subject->setObjectName(QStringLiteral("mailSubject"));
    fieldRow(QStringLiteral("Subject:"), m_subject);

    m_body = new QPlainTextEdit(m_request.body, this);
    m_body->setObjectName(QStringLiteral("mailBody"));
    m_body->setStyleSheet(fieldStyle());
    m_body->document()->setDocumentMargin(16);
    column->addWidget(m_body, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("mailStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding: 10px;")
                                .arg(colors.textSecondary.name(QColor::HexArgb)));
    m_status->hide();
    column->addWidget(m_status);

    connect(m_cancel, &QPushButton::clicked, this, &MailComposeController::askCancel);
    connect(m_send, &QPushButton::clicked, this, &MailComposeController::send);
    connect(m_to, &QLineEdit::textChanged, this, &MailComposeController::updateSendButton);
    // The recipients were filled in before textChanged was connected, so the first state of the
    // button has to be worked out here.
    updateSendButton();
}

void MailComposeController::viewDidAppear(bool)
{
    // With a recipient already there the user goes straight to the text, with the cursor before
    // any prefilled body; otherwise the address comes first.
    if (m_body && m_to && !m_to->text().isEmpty()) {
        m_body->setFocus();
        m_body->moveCursor(QTextCursor::Start);
    } else if (m_to) {
        m_to->setFocus();
    }
}

void MailComposeController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    const double radius = 12;
    // The card reaches 12 pixels below the widget, so its lower round corners fall outside and
    // only the upper ones show.
    card.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.fillPath(card, ToolkitColors::current().surface);
}

MailMessage MailComposeController::message() const
{
    MailMessage message;
    message.from = m_from;
    // Until viewDidLoad() has made the fields, the request stands in for them. Its recipients are
    // joined and split again, so both sources follow the same rules.
    message.to = splitRecipients(m_to ? m_to->text() : m_request.recipients.join(QLatin1Char(',')));
    message.subject = m_subject ? m_subject->text() : m_request.subject;
    message.body = m_body ? m_body->toPlainText() : m_request.body;
    return message;
}

void MailComposeController::updateSendButton()
{
    // m_to is read without a check of its own: viewDidLoad() must have made both widgets before
    // the first call.
    if (m_send)
        m_send->setEnabled(!m_sending && !splitRecipients(m_to->text()).isEmpty());
}

bool MailComposeController::isEdited() const
{
    // Compares contents, not history: text that was changed and then changed back does not count
    // as edited.
    const MailMessage now = message();
    return now.to != m_request.recipients || now.subject != m_request.subject || now.body != m_request.body;
}

void MailComposeController::send()
{
    if (m_sending || m_finished)
        return;
    const MailMessage outgoing = message();
    // The first address that fails stops the send before anything is locked, so the user can
    // correct it right away.
    for (const QString &to : outgoing.to) {
        if (!SmtpMailSender::isValidAddress(to)) {
            PlatformServices::alerts().present({QStringLiteral("Invalid Address"),
                QStringLiteral("\u201c%1\u201d is not a valid e-mail address.").arg(to),
                {{QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
            return;
        }
    }
    // Must be set before updateSendButton(), which reads it to keep Send disabled. Cancel is
    // locked too, as a mail on its way cannot be called back from here.
    m_sending = true;
    for (QWidget *field : std::initializer_list<QWidget *> {m_to, m_subject, m_body, m_cancel})
        field->setEnabled(false);
    updateSendButton();
    m_status->setText(QStringLiteral("Sending\u2026"));
    m_status->show();

    // The watcher is a child of the composer: if the composer is destroyed during a send, the
    // handler does not run, though the worker still finishes its job.
    auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const auto error = watcher->result();
        watcher->deleteLater();
        m_sending = false;
        m_status->hide();
        // After success the fields stay locked while the sheet closes; after an error they open
        // again with the text intact, for another try.
        if (!error) {
            finish(MailComposeResult::Sent);
            return;
        }
        for (QWidget *field : std::initializer_list<QWidget *> {m_to, m_subject, m_body, m_cancel})
            field->setEnabled(true);
        updateSendButton();
        PlatformServices::alerts().present({QStringLiteral("Cannot Send Mail"), *error,
            {{QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
    });
    // The worker gets copies of the sender and the message, so it touches no widget and does not
    // depend on the composer's life. The sender runs off the main thread and must be fit for that.
    // An empty one becomes an ordinary error shown to the user.
    watcher->setFuture(QtConcurrent::run([sender = m_sender, outgoing]() -> std::optional<QString> {
        if (!sender)
            return QStringLiteral("Mail is not set up on this device.");
        return sender(outgoing);
    }));
}

void MailComposeController::askCancel()
{
    if (m_sending || m_finished)
        return;
    if (!isEdited()) {
        finish(MailComposeResult::Cancelled);
        return;
    }
    // The actions run later, when the composer may already be gone; the guarded pointer is null
    // then and they do nothing.
    QPointer<MailComposeController> self(this);
    auto *sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction({QStringLiteral("Delete Draft"), AlertAction::Style::Destructive, [self] {
                          if (self)
                              self->finish(MailComposeResult::Cancelled);
                      }});
    sheet->addAction({QStringLiteral("Save Draft"), AlertAction::Style::Default, [self] {
                          if (!self)
                              return;
                          // When saving fails the composer stays open, so the text is not lost and
                          // the user can choose again.
                          if (const auto error = self->saveDraft()) {
                              PlatformServices::alerts().present({QStringLiteral("Could Not Save Draft"),
                                  *error, {{QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
                              return;
                          }
                          self->finish(MailComposeResult::Saved);
                      }});
    sheet->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}});
    present(sheet, true);
}

std::optional<QString> MailComposeController::saveDraft() const
{
    const QString folder = draftsFolder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder for drafts could not be created.");
    // The milliseconds give drafts saved within the same second names of their own. The time is
    // written with dots, as Windows allows no colon in a file name.
    const QString path = QDir(folder).filePath(
        QStringLiteral("Draft %1.eml")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz"))));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves no half draft under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SmtpMailSender::compose(message())) < 0
        || !file.commit())
        return QStringLiteral("The draft could not be written: %1").arg(file.errorString());
    return std::nullopt;
}

void MailComposeController::finish(MailComposeResult result, const std::optional<QString> &error)
{
    // The first result wins; a later call is dropped and the completion is not run twice.
    if (m_finished)
        return;
    m_finished = true;
    // Copied out of the member so that handOver holds nothing of this object and can still run
    // once the composer has been destroyed.
    const auto completion = m_completion;
    auto handOver = [completion, result, error] {
        if (completion)
            completion(result, error);
    };
    // When presented, the completion is handed to the dismissal; a composer that nobody presented
    // has nothing to close and reports at once.
    if (presentingViewController())
        dismiss(true, handOver);
    else
        handOver();
}
