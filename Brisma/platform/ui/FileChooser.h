#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// Asks the user for a file to open or a place to save, without blocking: the completion runs
// later with the chosen path, or with nothing when the user cancelled. Nothing runs once
// `context` is gone.
class FileChooser
{
public:
    using Completion = std::function<void(const std::optional<QString> &path)>;

    virtual ~FileChooser() = default;

    virtual void chooseFileToOpen(QWidget *parent, const QString &title, const QString &nameFilter,
        QObject *context, Completion completion)
        = 0;
    virtual void chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName,
        const QString &nameFilter, QObject *context, Completion completion)
        = 0;
};
