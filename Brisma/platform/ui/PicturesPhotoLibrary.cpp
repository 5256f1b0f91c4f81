/*
 * Saves pictures as PNG files into an album folder and keeps the photo permission in an INI file.
 * A save first looks at the stored permission: it writes, refuses, or goes through
 * requestAuthorization and decides when the answer arrives. Requests made while an answer is
 * pending gather in m_waiting, and finishPrompt stores the answer before handing it to them. Files
 * are encoded and written on a pool of one thread, and a future watcher brings the result back to
 * this object's thread.
 */
#include "platform/ui/PicturesPhotoLibrary.h"

#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ui/ShareItemWriter.h"
#include "platform/ui/UserFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {

const QString statusKey = QStringLiteral("photos/authorization");

// Runs `work` only while the context given by the caller is still there.
std::function<void()> guarded(QObject *context, std::function<void()> work)
{
    // A null context means the work is not tied to an object. That has to be remembered
    // separately, because a QPointer made from null looks the same as one whose object has died.
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    return [guard, hadContext, work] {
        if (hadContext && !guard)
            return;
        work();
    };
}

QString uniquePath(const QString &folder, const QString &stem)
{
    // With "A.png" taken, the stem "A" gives "A 2.png", then "A 3.png". The name is only checked
    // and not reserved, so nothing else may pick a name in this folder before the file is written.
    QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".png"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2.png").arg(stem).arg(n));
    return path;
}

} // namespace

PicturesPhotoLibrary::PicturesPhotoLibrary(const QString &stateFilePath, const QString &albumFolder)
    : m_stateFilePath(stateFilePath.isEmpty() ? defaultStateFilePath() : stateFilePath)
    , m_albumFolder(albumFolder.isEmpty() ? defaultAlbumFolder() : albumFolder)
{
    m_writer.setMaxThreadCount(1);
}

PicturesPhotoLibrary::~PicturesPhotoLibrary()
{
    // Pictures already queued are still written. Their completions are not called, since the
    // watchers are children of this object and go with it.
    m_writer.waitForDone();
}

QString PicturesPhotoLibrary::defaultStateFilePath()
{
    // A data folder set in the deployment configuration wins over the platform's usual place.
    QString folder = DeploymentConfig::current().dataDir;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("platform-permissions.ini"));
}

QString PicturesPhotoLibrary::defaultAlbumFolder()
{
    return QDir(UserFolders::pictures()).filePath(QString::fromLatin1(albumName));
}

QString PicturesPhotoLibrary::noAccessMessage()
{
    return QStringLiteral(
        "Tolvane.Ai does not have access to your photos. To enable access, open Settings and turn "
        "on Photo Library Access.");
}

PhotoAuthorizationStatus PicturesPhotoLibrary::authorizationStatus() const
{
    // Read anew on each call, so a status stored through setAuthorizationStatus counts at once. A
    // missing file, a missing key and an unknown name all read as not determined.
    const QSettings settings(m_stateFilePath, QSettings::IniFormat);
    return photoAuthorizationStatusFromName(settings.value(statusKey).toString())
        .value_or(PhotoAuthorizationStatus::NotDetermined);
}

void PicturesPhotoLibrary::setAuthorizationStatus(PhotoAuthorizationStatus status)
{
    // The folder may not exist on the first run, and QSettings needs it to write the file.
    QDir().mkpath(QFileInfo(m_stateFilePath).absolutePath());
    QSettings settings(m_stateFilePath, QSettings::IniFormat);
    settings.setValue(statusKey, photoAuthorizationStatusName(status));
    settings.sync();
}

void PicturesPhotoLibrary::requestAuthorization(QObject *context, AuthorizationHandler handler)
{
    const auto answer = [handler](PhotoAuthorizationStatus status) {
        if (handler)
            handler(status);
    };
    const PhotoAuthorizationStatus status = authorizationStatus();
    if (status != PhotoAuthorizationStatus::NotDetermined) {
        // Even a known status goes through the queue, so that a caller gets its answer the same
        // way whether or not the question was open.
        MainQueue::shared().async(this, guarded(context, [answer, status] { answer(status); }));
        return;
    }
    // Everyone who asks before the answer is in gets it.
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    m_waiting.append([guard, hadContext, answer](PhotoAuthorizationStatus result) {
        if (!hadContext || guard)
            answer(result);
    });
    // The first request has already queued finishPrompt, which will answer this handler along with
    // the others.
    if (m_prompting)
        return;
    m_prompting = true;
    // A desktop lets an application write the user's Pictures folder and open the files the user
    // picks: there is nothing to ask. The answer is kept as an answer to the question would be.
    MainQueue::shared().async(this, [this] { finishPrompt(PhotoAuthorizationStatus::Authorized); });
}

void PicturesPhotoLibrary::finishPrompt(PhotoAuthorizationStatus answer)
{
    // Stored before the handlers run, so one that reads authorizationStatus() sees the new answer.
    setAuthorizationStatus(answer);
    m_prompting = false;
    // The list is emptied before the loop. A handler may call requestAuthorization again, and an
    // append to the list being walked would disturb the iteration.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &handler : waiting)
        handler(answer);
}

void PicturesPhotoLibrary::saveImage(const QImage &image, QObject *context, SaveCompletion completion)
{
    switch (authorizationStatus()) {
    case PhotoAuthorizationStatus::Authorized:
    case PhotoAuthorizationStatus::Limited:
        write(image, context, std::move(completion));
        return;
    case PhotoAuthorizationStatus::NotDetermined:
        // The raw context pointer can be used inside, because this handler is skipped once the
        // context is gone. The refusal is reported directly here, as the handler itself already
        // runs later.
        requestAuthorization(context, [this, image, context, completion](PhotoAuthorizationStatus status) {
            if (status == PhotoAuthorizationStatus::Authorized || status == PhotoAuthorizationStatus::Limited)
                write(image, context, completion);
            else if (completion)
                completion(noAccessMessage());
        });
        return;
    case PhotoAuthorizationStatus::Denied:
    case PhotoAuthorizationStatus::Restricted:
        MainQueue::shared().async(this, guarded(context, [completion] {
            if (completion)
                completion(noAccessMessage());
        }));
        return;
    }
}

QString PicturesPhotoLibrary::savedMessage() const
{
    return QStringLiteral("The picture was saved in the folder \u201c%1\u201d.").arg(QDir::toNativeSeparators(m_albumFolder));
}

void PicturesPhotoLibrary::write(const QImage &image, QObject *context, SaveCompletion completion)
{
    // The folder is copied so that the worker does not reach into this object. The time in the
    // name is that of the request, not of the moment the worker gets to it; it has dots because
    // Windows allows no colon in file names.
    const QString folder = m_albumFolder;
    const QString stem = QStringLiteral("Tolvane.Ai ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    // Encoding a large picture takes a moment: it happens off the main thread.
    auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // Connected before setFuture, so that even a very short job cannot finish unnoticed. The
    // watcher is released whether or not anyone still wants the result.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, guard, hadContext, completion] {
        const auto error = watcher->result();
        watcher->deleteLater();
        if ((hadContext && !guard) || !completion)
            return;
        completion(error);
    });
    // One writer at a time, so that two pictures saved in the same second get different names.
    watcher->setFuture(QtConcurrent::run(&m_writer, [image, folder, stem]() -> std::optional<QString> {
        // A returned text is the error for the user; an empty optional means the picture was
        // saved.
        if (image.isNull())
            return QStringLiteral("There is no picture to save.");
        if (!QDir().mkpath(folder))
            return QStringLiteral("The folder \"%1\" could not be created.")
                .arg(QDir::toNativeSeparators(folder));
        return ShareItemWriter::writeImage(image, uniquePath(folder, stem));
    }));
}
