#include "platform/ui/DialogFileChooser.h"

#include "platform/ui/ToolkitPalette.h"
#include "platform/ui/UserFolders.h"

#include <QFileDialog>
#include <QPointer>

namespace {

void openDialog(QFileDialog *dialog, QObject *context, FileChooser::Completion completion)
{
    // The desktop's own dialog would open in the desktop's colours, not the application's: the
    // widget dialog takes the theme of the screens.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setPalette(ToolkitPalette::make(ToolkitColors::current()));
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
    // An existing folder, never a missing one: the dialog would take a missing folder's name for
    // the file name and start in the working folder.
    auto *dialog = new QFileDialog(parent, title, UserFolders::picturesOrHome(false), nameFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog(dialog, context, std::move(completion));
}

void DialogFileChooser::chooseFileToSave(QWidget *parent, const QString &title, const QString &suggestedName,
    const QString &nameFilter, QObject *context, Completion completion)
{
    // Saved pictures belong in the Pictures folder, made when the user has none yet.
    auto *dialog = new QFileDialog(parent, title, UserFolders::picturesOrHome(true), nameFilter);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(suggestedName);
    openDialog(dialog, context, std::move(completion));
}
