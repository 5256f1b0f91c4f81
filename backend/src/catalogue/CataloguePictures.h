#pragma once

#include "storage/PictureStore.h"

#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>

class Catalogue;

// The preview pictures of styles and ideas. They are painted by the same painter as every other
// picture, on first request (or ahead of time by warmUp) and kept in the data folder, so start-up
// stays quick and each picture is painted once.
class CataloguePictures
{
public:
    // Bumped whenever the painter's output changes, so that old previews are painted afresh.
    static constexpr int painterVersion = 4;

    CataloguePictures(const Catalogue &catalogue, const QString &dataDir);
    ~CataloguePictures();

    bool open(QString *error);
    // The picture, painting it first if needed; nothing for a name outside the catalogue.
    std::optional<QByteArray> read(const QString &name);
    bool isCataloguePicture(const QString &name) const;
    // Paints every missing picture on one background thread.
    void warmUp();

private:
    const Catalogue &m_catalogue;
    PictureStore m_store;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    QSet<QString> m_painting;
    QThreadPool m_background;
    std::atomic<bool> m_stopping {false};
};
