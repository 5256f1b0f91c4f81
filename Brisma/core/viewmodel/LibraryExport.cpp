/*
 * Carries an export through one picture at a time, as a loop made of events. start checks the
 * target and makes the staging folder; then fetchNext requests a picture, onFetched hands the
 * bytes to a worker, onWritten collects its result, and pictureDone records it and queues
 * fetchNext again. When the projects run out, finishFiles writes the index and either renames the
 * folder or has a worker zip it, ending in succeed or fail. m_project and m_picture mark the place
 * in the walk, m_cancelled asks for an end, and m_finished keeps finished from being emitted
 * twice.
 */
#include "core/viewmodel/LibraryExport.h"

#include "core/model/CommonRecipeFormat.h"
#include "core/model/PictureRecipe.h"
#include "core/model/PictureRecipeFile.h"
#include "platform/HttpSession.h"
#include "platform/HttpTask.h"
#include "platform/PngTextChunks.h"
#include "store/ZipArchiveWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace {

const QString cancelledMessage = QStringLiteral("The export was cancelled; nothing was written.");

// QSaveFile writes to a temporary file that takes the path's name only at commit, so a short write
// or a full disk leaves no partial file there.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Runs on a worker thread: the picture as a PNG with its recipe, written to path.
QString writePicture(const QByteArray &fetched, const PictureRecipe &recipe, const QString &path)
{
    QImage image = QImage::fromData(fetched);
    // Decoding comes first even for a PNG whose bytes are kept: a 200 reply may carry something
    // else, such as an error page.
    if (image.isNull())
        return QStringLiteral("what the address gave is not a picture");
    // A PNG keeps its own bytes and gains the recipe's texts: encoding it again would take most
    // of the export's time. Other pictures are encoded as PNG.
    QByteArray png = PictureRecipeFile::attached(recipe, fetched);
    if (png.isEmpty()) {
        PictureRecipeFile::attach(recipe, image);
        png = PngTextChunks::encode(image);
    }
    if (png.isEmpty())
        return QStringLiteral("it could not be encoded as PNG");
    if (!writeWhole(path, png))
        return QStringLiteral("it could not be written to disk");
    // Empty means success; pictureDone takes any other text as the reason the picture is missing.
    return QString();
}

QJsonObject projectEntry(const PromptStabilityData &project)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), project._id.toString(QUuid::WithoutBraces));
    // A project without a prompt gets a JSON null, which keeps it apart from one with an empty
    // prompt.
    entry.insert(QStringLiteral("propmt"), project.propmt ? QJsonValue(*project.propmt) : QJsonValue());
    entry.insert(QStringLiteral("egine"), project.egine);
    entry.insert(QStringLiteral("width"), project.width);
    entry.insert(QStringLiteral("height"), project.height);
    entry.insert(QStringLiteral("steps"), project.steps);
    entry.insert(QStringLiteral("cfgScale"), project.cfgScale);
    entry.insert(QStringLiteral("sampler"), project.sampler);
    entry.insert(QStringLiteral("isFavourite"), project.isFavourite);
    return entry;
}

} // namespace

LibraryExport::LibraryExport(QList<PromptStabilityData> projects, QString target, HttpSession &session, QObject *parent)
    : QObject(parent)
    , m_projects(std::move(projects))
    , m_target(QFileInfo(target).absoluteFilePath())
    , m_session(&session)
{
    for (const PromptStabilityData &project : m_projects)
        m_total += int(project.resultImages.size());
    connect(&m_writer, &QFutureWatcher<QString>::finished, this, &LibraryExport::onWritten);
    connect(&m_archiver, &QFutureWatcher<QString>::finished, this, &LibraryExport::onArchived);
}

LibraryExport::~LibraryExport()
{
    m_cancelled = true;
    if (m_task)
        m_task->abort();
    // The workers write into the temporary folder, which goes with this object.
    m_writer.waitForFinished();
    // The archiver's function also uses m_cancelled in this object, so it must have returned
    // before the members go.
    m_archiver.waitForFinished();
}

bool LibraryExport::isZipTarget(const QString &target)
{
    return target.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

QString LibraryExport::pictureFileName(int projectNumber, const PromptStabilityData &project, int pictureNumber)
{
    // Only letters and digits of the prompt: no separator, dot or control character a prompt
    // from a server might hold ever reaches a path.
    QString words;
    // Decomposition splits an accented letter into its base letter and a mark; the mark, being
    // outside ASCII, becomes a dash. So "Élan 2!" gives "e-lan-2-", trimmed below to "e-lan-2".
    for (const QChar c : project.propmt.value_or(QString()).normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            words += c.toLower();
        else if (!words.isEmpty() && !words.endsWith(u'-'))
            words += u'-';
        if (words.size() >= 40)
            break;
    }
    while (words.endsWith(u'-'))
        words.chop(1);
    if (words.isEmpty())
        words = QStringLiteral("picture");
    // As picture 1 of project 7 that is "0007-e-lan-2-1.png". The two numbers keep names apart
    // when prompts are the same or have no usable letters.
    return QStringLiteral("%1-%2-%3.png").arg(projectNumber, 4, 10, QLatin1Char('0')).arg(words).arg(pictureNumber);
}

void LibraryExport::start()
{
    const QFileInfo target(m_target);
    const QString shown = QDir::toNativeSeparators(m_target);
    if (m_total == 0) {
        // Queued, like the refusal below, so that finished is not emitted before start has
        // returned.
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("There is no picture to export.")); },
            Qt::QueuedConnection);
        return;
    }
    QString refusal;
    if (!target.dir().exists())
        refusal = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target.absolutePath()));
    else if (isZipTarget(m_target) && target.exists())
        refusal = QStringLiteral("%1 exists already; choose a new name.").arg(shown);
    else if (!isZipTarget(m_target) && target.exists()
        && (!target.isDir() || !QDir(m_target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)))
        refusal = QStringLiteral("%1 exists already and is not an empty folder; choose a new one.").arg(shown);
    if (refusal.isEmpty()) {
        // The staging folder sits in the target's own parent, so the final rename stays on one
        // file system. For "cats" the name is ".cats-export-" and six random characters.
        m_staging = std::make_unique<QTemporaryDir>(
            target.dir().filePath(QStringLiteral(".%1-export-XXXXXX").arg(target.fileName())));
        if (!m_staging->isValid())
            refusal = QStringLiteral("Nothing can be written beside %1: %2.").arg(shown, m_staging->errorString());
    }
    if (!refusal.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, refusal] { fail(refusal); }, Qt::QueuedConnection);
        return;
    }
    Q_EMIT progress(0, m_total);
    QMetaObject::invokeMethod(this, &LibraryExport::fetchNext, Qt::QueuedConnection);
}

void LibraryExport::cancel()
{
    m_cancelled = true;
    // Whatever is under way ends through its own completion, which sees the flag.
    if (m_task) {
        m_task->abort();
        return;
    }
    // With a worker running, fail would delete the staging folder while it is being written to.
    // With none, as between two pictures, the export ends here and finished is emitted before
    // cancel returns.
    if (!m_writer.isRunning() && !m_archiver.isRunning())
        fail(cancelledMessage);
}

void LibraryExport::fetchNext()
{
    if (m_finished)
        return;
    if (m_cancelled) {
        fail(cancelledMessage);
        return;
    }
    // Projects without pictures still have their place in the index.
    while (m_project < m_projects.size() && m_projects.at(m_project).resultImages.isEmpty()) {
        m_index.append(projectEntry(m_projects.at(m_project)));
        ++m_project;
    }
    if (m_project == m_projects.size()) {
        finishFiles();
        return;
    }
    const ResultImage &picture = m_projects.at(m_project).resultImages.at(m_picture);
    // StrictMode makes a malformed address invalid instead of repairing it; an absent or empty one
    // is invalid too. Such a picture is recorded as missing and the walk goes on.
    const QUrl url(picture.url.value_or(QString()), QUrl::StrictMode);
    if (!picture.url || !url.isValid()) {
        pictureDone(QStringLiteral("it has no address"));
        return;
    }
    // m_session is a QPointer, so it turns null when the session is destroyed. No later picture
    // could be fetched either, so this ends the whole export.
    if (!m_session) {
        fail(QStringLiteral("The export stopped: the network is no longer there."));
        return;
    }
    m_task = m_session->send("GET", QNetworkRequest(url));
    connect(m_task, &HttpTask::finished, this, &LibraryExport::onFetched);
}

void LibraryExport::onFetched(const HttpResponse &response)
{
    m_task = nullptr;
    if (m_finished)
        return;
    if (m_cancelled) {
        fail(cancelledMessage);
        return;
    }
    if (response.hasTransportError()) {
        pictureDone(response.transportErrorDescription);
        return;
    }
    if (response.statusCode != 200) {
        pictureDone(QStringLiteral("the server answered %1").arg(response.statusCode));
        return;
    }
    const PromptStabilityData &project = m_projects.at(m_project);
    const PictureRecipe recipe = PictureRecipe::of(project, project.resultImages.at(m_picture));
    const QString path
        = m_staging->filePath(pictureFileName(int(m_project) + 1, project, int(m_picture) + 1));
    // The worker gets copies of its arguments and touches no member; onWritten picks up its result
    // on this object's thread.
    m_writer.setFuture(QtConcurrent::run(writePicture, response.body, recipe, path));
}

void LibraryExport::onWritten()
{
    if (m_finished)
        return;
    if (m_cancelled) {
        fail(cancelledMessage);
        return;
    }
    pictureDone(m_writer.result());
}

// A failure does not stop the export: the picture still counts as done and gets an index entry,
// with "missing" and the reason in place of "file".
void LibraryExport::pictureDone(const QString &failure)
{
    const PromptStabilityData &project = m_projects.at(m_project);
    const ResultImage &picture = project.resultImages.at(m_picture);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), picture._id.toString(QUuid::WithoutBraces));
    entry.insert(QStringLiteral("seed"), picture.seed);
    entry.insert(QStringLiteral("url"), picture.url ? QJsonValue(*picture.url) : QJsonValue());
    entry.insert(QStringLiteral("isFavourite"), picture.isFavourite);
    entry.insert(QStringLiteral("parameters"), CommonRecipeFormat::write(PictureRecipe::of(project, picture)));
    if (failure.isEmpty()) {
        const QString name = pictureFileName(int(m_project) + 1, project, int(m_picture) + 1);
        entry.insert(QStringLiteral("file"), name);
        m_files.append(name);
    } else {
        entry.insert(QStringLiteral("missing"), failure);
        m_missing.append(QStringLiteral("%1: %2").arg(picture.url.value_or(QStringLiteral("(no address)")), failure));
    }
    m_currentPictures.append(entry);

    ++m_done;
    Q_EMIT progress(m_done, m_total);
    // At the project's last picture its entry is closed and the walk moves to picture 0 of the
    // next. With two pictures, m_picture goes 0, 1, then 2 equals the size and is reset.
    if (++m_picture == project.resultImages.size()) {
        QJsonObject finished = projectEntry(project);
        finished.insert(QStringLiteral("pictures"), m_currentPictures);
        m_index.append(finished);
        m_currentPictures = {};
        m_picture = 0;
        ++m_project;
    }
    // From the event loop: a run of pictures without address never nests calls.
    QMetaObject::invokeMethod(this, &LibraryExport::fetchNext, Qt::QueuedConnection);
}

void LibraryExport::finishFiles()
{
    QJsonObject index;
    index.insert(QStringLiteral("exportedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    index.insert(QStringLiteral("projects"), m_index);
    if (!writeWhole(m_staging->filePath(QLatin1String(indexFileName)), QJsonDocument(index).toJson())) {
        fail(QStringLiteral("The index of the export could not be written."));
        return;
    }
    // The index joins m_files only now, after the pictures; succeed takes it off the count again.
    m_files.append(QLatin1String(indexFileName));

    if (!isZipTarget(m_target)) {
        // An empty folder of that name was allowed: it makes way for the finished one.
        if (QFileInfo(m_target).isDir())
            QDir().rmdir(m_target);
        if (!QDir().rename(m_staging->path(), m_target)) {
            fail(QStringLiteral("The export could not be moved to %1.").arg(QDir::toNativeSeparators(m_target)));
            return;
        }
        // The folder has moved to the target's name, so the temporary's own cleanup is switched
        // off before succeed drops it.
        m_staging->setAutoRemove(false);
        succeed();
        return;
    }
    const QString folder = m_staging->path();
    const QStringList files = m_files;
    const QString target = m_target;
    // The paths and the file list are copied for the worker; m_cancelled is shared, as an atomic,
    // so a later cancel is visible to the archive writer.
    m_archiver.setFuture(QtConcurrent::run([this, folder, files, target]() -> QString {
        const StoreResult written = ZipArchiveWriter::write(target, folder, files, {}, m_cancelled);
        return written ? QString() : written.errorMessage();
    }));
}

void LibraryExport::onArchived()
{
    if (m_finished)
        return;
    if (m_cancelled) {
        fail(cancelledMessage);
        return;
    }
    if (const QString error = m_archiver.result(); !error.isEmpty()) {
        fail(error);
        return;
    }
    succeed();
}

void LibraryExport::fail(const QString &message)
{
    if (m_finished)
        return;
    // Set first, so that whatever still comes in from a task or a worker finds the export over and
    // returns.
    m_finished = true;
    if (m_task)
        m_task->abort();
    m_staging.reset();
    Q_EMIT finished(false, message);
}

void LibraryExport::succeed()
{
    m_finished = true;
    m_staging.reset();
    // One entry of m_files is the index. With 10 pictures of which 3 are missing, it holds 8 names
    // and the message says 7 of 10.
    const int written = int(m_files.size()) - 1;
    QString message = QStringLiteral("Exported %1 of %2 pictures to %3.")
                          .arg(written)
                          .arg(m_total)
                          .arg(QDir::toNativeSeparators(m_target));
    if (!m_missing.isEmpty())
        message += QStringLiteral(" %1 could not be fetched; index.json names them.").arg(m_missing.size());
    Q_EMIT finished(true, message);
}
