#pragma once

#include "platform/AlertPresenter.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Test double for alerts: records every alert and answers them as a user would, with a button
// chosen by its title. Scripted answers run later on the main queue, never inside present.
class ScriptedAlertPresenter : public QObject, public AlertPresenter
{
    Q_OBJECT

public:
    void present(const AlertRequest &request) override;

    // The next alert that comes is answered with this button.
    void answerNextWith(const QString &buttonTitle);
    // Answers the oldest alert still open now; false when none is open or it has no such button.
    bool answer(const QString &buttonTitle);

    QList<AlertRequest> presented() const { return m_presented; }
    AlertRequest lastPresented() const { return m_presented.isEmpty() ? AlertRequest() : m_presented.last(); }
    int openCount() const { return static_cast<int>(m_open.size()); }
    // Titles of every alert's buttons, for checks on the offered choice.
    static QStringList buttonTitles(const AlertRequest &request);

Q_SIGNALS:
    void alertPresented(const QString &title, const QString &message);

private:
    bool answerAlert(quint64 id, const QString &buttonTitle);

    struct OpenAlert
    {
        quint64 id;
        AlertRequest request;
    };

    QList<AlertRequest> m_presented;
    QList<OpenAlert> m_open;
    QStringList m_answers;
    quint64 m_nextId = 0;
};
