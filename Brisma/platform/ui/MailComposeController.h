#pragma once

#include "platform/ui/MailComposer.h"
#include "platform/ui/MailMessage.h"
#include "platform/ui/ViewController.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The composer screen: recipients, subject and a plain-text body, with Cancel (delete or save the
// draft) and Send. Sending runs off the main thread; a message that could not be sent stays in
// the composer with an alert saying why, so nothing the user wrote is lost.
class MailComposeController : public ViewController
{
    Q_OBJECT

public:
    // Blocking; called off the main thread. An error message, or nothing when sent.
    using Sender = std::function<std::optional<QString>(const MailMessage &message)>;

    MailComposeController(const MailComposeRequest &request, const QString &from, Sender sender,
        MailComposer::Completion completion, QWidget *keeper = nullptr);

    QLineEdit *recipientsField() const { return m_to; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *bodyField() const { return m_body; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isSending() const { return m_sending; }

    // The message as it stands in the fields.
    MailMessage message() const;
    static QStringList splitRecipients(const QString &text);
    static QString draftsFolder();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void send();
    void askCancel();
    void finish(MailComposeResult result, const std::optional<QString> &error = std::nullopt);
    void updateSendButton();
    bool isEdited() const;
    std::optional<QString> saveDraft() const;

    MailComposeRequest m_request;
    QString m_from;
    Sender m_sender;
    MailComposer::Completion m_completion;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_status = nullptr;
    bool m_sending = false;
    bool m_finished = false;
};
