#pragma once

#include "platform/ui/FileChooser.h"

#include <QList>
#include <QStringList>

// Test double: answers the next requests with scripted paths (or a cancel), later on the main
// queue, and records what was asked.
class ScriptedFileChooser : public FileChooser
{
public:
    struct Request
    {
        bool save;
        QString title;
        QString suggestedName;
        QString nameFilter;
    };

    void setNextFileName(const QString &path) { m_answers.append(path); }
    void cancelNext() { m_answers.append(std::nullopt); }
    QList<Request> requests() const { return m_requests; }

    void chooseFileToOpen(QWidget *parent, const QString &title, const QString &nameFilter, QObject *context,
        Completion completion) override;
    void chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName,
        const QString &nameFilter, QObject *context, Completion completion) override;

private:
    void answer(QObject *context, Completion completion);

    QList<std::optional<QString>> m_answers;
    QList<Request> m_requests;
};
