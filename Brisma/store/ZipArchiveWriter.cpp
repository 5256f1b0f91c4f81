/*
 * Builds a ZIP archive in two stages: the loop only registers the files as sources, and
 * zip_close() then reads, compresses and writes them. Progress and cancelling therefore act inside
 * zip_close(), through callbacks that reach the caller's function and flag by way of one struct.
 * Once the archive is open, each failure path discards it, which frees it without writing.
 */
#include "store/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

// Passes both through libzip's single state pointer. The pointers are borrowed, so this and what
// it points to must outlive zip_close().
struct Callbacks
{
    const std::function<void(double)> *progress;
    const std::atomic<bool> *cancelled;
};

void onProgress(zip_t *, double done, void *state)
{
    const auto *callbacks = static_cast<const Callbacks *>(state);
    // Calling an empty std::function would throw, so a caller may pass one to go without progress.
    if (*callbacks->progress)
        (*callbacks->progress)(done);
}

int onCancel(zip_t *, void *state)
{
    return static_cast<const Callbacks *>(state)->cancelled->load() ? 1 : 0;
}

} // namespace

bool ZipArchiveWriter::isStoredAsIs(const QString &name)
{
    // Only the ending counts, in either case: "a.PNG" is stored, "a.jpeg" is deflated.
    return name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

StoreResult ZipArchiveWriter::write(const QString &zipPath, const QString &folder, const QStringList &names,
    const std::function<void(double)> &progress, const std::atomic<bool> &cancelled)
{
    const QString shownName = QDir::toNativeSeparators(zipPath);
    int openError = 0;
    // Exclusive: an existing file is never replaced.
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!archive) {
        // There is no archive to ask for a message, so it is made from the code zip_open()
        // returned.
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return StoreResult::failure(QStringLiteral("%1 cannot be written: %2.").arg(shownName, reason));
    }
    const auto fail = [&](const QString &what) {
        // Copied first, because the message belongs to the archive that zip_discard() frees.
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        // Nothing was written under the target's name yet: libzip writes only when closing.
        zip_discard(archive);
        return StoreResult::failure(QStringLiteral("%1: %2.").arg(what, reason));
    };
    for (const QString &name : names) {
        const QByteArray source = QFile::encodeName(QDir(folder).filePath(name));
        zip_source_t *file = zip_source_file(archive, source.constData(), 0, -1);
        if (!file)
            return fail(QStringLiteral("%1 cannot be added to the archive").arg(name));
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), file, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add() takes ownership of the source only when it succeeds.
            zip_source_free(file);
            return fail(QStringLiteral("%1 cannot be added to the archive").arg(name));
        }
        if (isStoredAsIs(name) && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
            return fail(QStringLiteral("%1 cannot be added to the archive").arg(name));
    }
    Callbacks callbacks {&progress, &cancelled};
    // 0.01 spaces the progress calls at least one percent apart.
    zip_register_progress_callback_with_state(archive, 0.01, onProgress, nullptr, &callbacks);
    zip_register_cancel_callback_with_state(archive, onCancel, nullptr, &callbacks);
    // After a failure the archive is still open and has to be discarded; after success it is gone.
    if (zip_close(archive) < 0) {
        if (cancelled.load()) {
            zip_discard(archive);
            return StoreResult::failure(QStringLiteral("The export was cancelled."));
        }
        return fail(QStringLiteral("%1 could not be written").arg(shownName));
    }
    return StoreResult::success();
}
