/*
 * Keeps a full history of alerts beside a list of those still open. A scripted title is used up
 * when an alert arrives and its answer is posted to the main queue, while answer() acts at once on
 * the oldest open alert. Both end in answerAlert, which closes the alert and runs the button's
 * handler.
 */
#include "platform/ui/ScriptedAlertPresenter.h"

#include "platform/MainQueue.h"

void ScriptedAlertPresenter::present(const AlertRequest &request)
{
    m_presented.append(request);
    // The posted answer finds its alert by id, because positions in m_open shift when other alerts
    // close first.
    const quint64 id = m_nextId++;
    m_open.append({id, request});
    if (!m_answers.isEmpty()) {
        const QString title = m_answers.takeFirst();
        MainQueue::shared().async(this, [this, id, title] {
            if (!answerAlert(id, title))
                qWarning("ScriptedAlertPresenter: the alert has no button \"%s\"", qPrintable(title));
        });
    }
    Q_EMIT alertPresented(request.title, request.message);
}

void ScriptedAlertPresenter::answerNextWith(const QString &buttonTitle)
{
    m_answers.append(buttonTitle);
}

bool ScriptedAlertPresenter::answer(const QString &buttonTitle)
{
    return !m_open.isEmpty() && answerAlert(m_open.first().id, buttonTitle);
}

bool ScriptedAlertPresenter::answerAlert(quint64 id, const QString &buttonTitle)
{
    for (int i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).id != id)
            continue;
        for (const AlertAction &action : m_open.at(i).request.actions) {
            if (action.title != buttonTitle)
                continue;
            // The handler is copied before removeAt destroys the action that holds it. Removing
            // first also lets the handler present or answer other alerts.
            const auto handler = action.handler;
            m_open.removeAt(i);
            if (handler)
                handler();
            return true;
        }
        // An unknown title leaves the alert open, so it can still be answered.
        return false;
    }
    return false;
}

QStringList ScriptedAlertPresenter::buttonTitles(const AlertRequest &request)
{
    QStringList titles;
    for (const AlertAction &action : request.actions)
        titles.append(action.title);
    return titles;
}
