#pragma once

#include "core/model/PromptStabilityData.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class HttpSession;
class HttpTask;
class QTemporaryDir;
struct HttpResponse;

// Writes projects out of the library: each picture as a PNG file carrying its recipe (the
// common "parameters" text and our own), and one index.json of the projects and their files,
// into a new folder or a new ZIP archive (a target whose name ends in ".zip").
//
// It streams: pictures are fetched one after another, each written to disk before the next is
// asked for, so a thousand of them are never in memory at once. Everything goes into a
// temporary folder beside the target first; only a finished export takes the target's name,
// so a failure or a cancel leaves nothing under it.
class LibraryExport : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *indexFileName = "index.json";

    LibraryExport(QList<PromptStabilityData> projects, QString target, HttpSession &session,
        QObject *parent = nullptr);
    ~LibraryExport() override;

    static bool isZipTarget(const QString &target);
    // The file name a picture gets: its place, the start of its prompt, its number in the project.
    static QString pictureFileName(int projectNumber, const PromptStabilityData &project, int pictureNumber);

    // Starts the export; finished follows, from the event loop.
    void start();
    // Stops it; finished follows with ok false and nothing under the target's name.
    void cancel();

    int pictureCount() const { return m_total; }
    bool isCancelled() const { return m_cancelled; }
    // Pictures that could not be fetched, with the reason, for the closing message.
    const QStringList &missing() const { return m_missing; }

Q_SIGNALS:
    // Pictures done (written or given up) of all of them; the archive's writing counts as the
    // last step.
    void progress(int done, int total);
    // ok: the target is there, whole (some pictures may be missing: see missing()).
    void finished(bool ok, const QString &message);

private:
    void fetchNext();
    void onFetched(const HttpResponse &response);
    void onWritten();
    void pictureDone(const QString &failure);
    void finishFiles();
    void onArchived();
    void fail(const QString &message);
    void succeed();

    QList<PromptStabilityData> m_projects;
    QString m_target;
    QPointer<HttpSession> m_session;
    std::unique_ptr<QTemporaryDir> m_staging;

    // Where the walk over the pictures is.
    qsizetype m_project = 0;
    qsizetype m_picture = 0;
    int m_done = 0;
    int m_total = 0;
    QPointer<HttpTask> m_task;
    QFutureWatcher<QString> m_writer;
    QFutureWatcher<QString> m_archiver;
    std::atomic<bool> m_cancelled = false;
    bool m_finished = false;

    QStringList m_files;
    QStringList m_missing;
    QJsonArray m_index;
    QJsonArray m_currentPictures;
};
