#include "platform/ui/DialogFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace {

void openDialog(QFileDialog *dialog, QObject *context, FileChooser::Completion completion)
{
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [=](const QString &path) {
        *answered = true;
        if (hadContext && !guard)
            return;
        if (completion)
            completion(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [=](int) {
        dialog->deleteLater();
        if (*answered || (hadContext && !guard))
            return;
        if (completion)
            completion(std::nullopt);
    });
    dialog->open();
}

} // namespace

void DialogFileChooser::chooseFileToOpen(
    QWidget *parent, const QString &title, const QString &nameFilter, QObject *context, Completion completion)
{
    auto *dialog = new QFileDialog(
        parent, title, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), nameFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog(dialog, context, std::move(completion));
}

void DialogFileChooser::chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName,
    const QString &nameFilter, QObject *context, Completion completion)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto *dialog = new QFileDialog(parent, title, QDir(folder).filePath(suggestedName), nameFilter);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(suggestedName);
    openDialog(dialog, context, std::move(completion));
}
