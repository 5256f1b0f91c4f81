#pragma once

#include "platform/ui/FileChooser.h"

// The desktop's file dialog, opened window-modal over the application window.
class DialogFileChooser : public FileChooser
{
public:
    void chooseFileToOpen(QWidget *parent, const QString &title, const QString &nameFilter, QObject *context,
        Completion completion) override;
    void chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName,
        const QString &nameFilter, QObject *context, Completion completion) override;
};
