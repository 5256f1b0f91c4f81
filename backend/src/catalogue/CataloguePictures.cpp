/*
 * Serves preview pictures by name from a picture store and paints a missing one on demand. A read
 * tries the store first, then asks the catalogue for the painting job, paints it and stores the
 * result. Readers on several threads share the set of names being painted, guarded by a mutex, and
 * the warm-up thread goes through the same read path.
 */
#include "catalogue/CataloguePictures.h"

#include "catalogue/Catalogue.h"
#include "paint/ArtPainter.h"
#include "paint/PngEncoder.h"

#include <QtConcurrent/QtConcurrentRun>

CataloguePictures::CataloguePictures(const Catalogue &catalogue, const QString &dataDir)
    : m_catalogue(catalogue)
    , m_store(dataDir + QStringLiteral("/catalogue-v") + QString::number(painterVersion))
{
    m_background.setMaxThreadCount(1);
}

CataloguePictures::~CataloguePictures()
{
    // The flag makes a running warm-up return before its next picture, clear() drops a task that
    // has not started, and the wait is needed because the task uses this object.
    m_stopping = true;
    m_background.clear();
    m_background.waitForDone();
}

bool CataloguePictures::open(QString *error)
{
    return m_store.open(error);
}

bool CataloguePictures::isCataloguePicture(const QString &name) const
{
    return m_catalogue.pictureJob(name).has_value();
}

std::optional<QByteArray> CataloguePictures::read(const QString &name)
{
    if (auto stored = m_store.read(name))
        return stored;
    const auto job = m_catalogue.pictureJob(name);
    if (!job)
        return std::nullopt;
    {
        // One painter per picture: later askers wait for the first one's result.
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return !m_painting.contains(name); });
        // Whoever painted the picture while this thread waited has stored it by now. If the store
        // still has nothing, this thread becomes the painter.
        if (auto stored = m_store.read(name))
            return stored;
        m_painting.insert(name);
    }
    const QByteArray png = PngEncoder::encode(ArtPainter::paint(*job),
        {{QStringLiteral("prompt"), job->prompt}, {QStringLiteral("seed"), QString::number(job->seed)},
            {QStringLiteral("Software"), QStringLiteral("brisma-backend")}});
    // Stored before the name leaves m_painting; in the other order a woken reader could miss the
    // picture and paint it again.
    m_store.put(name, png);
    {
        std::lock_guard lock(m_mutex);
        m_painting.remove(name);
    }
    m_finished.notify_all();
    return png;
}

void CataloguePictures::warmUp()
{
    const QStringList names = m_catalogue.pictureNames();
    (void)QtConcurrent::run(&m_background, [this, names] {
        for (const QString &name : names) {
            if (m_stopping)
                return;
            if (!m_store.contains(name))
                read(name);
        }
    });
}
