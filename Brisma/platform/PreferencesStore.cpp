#include "platform/PreferencesStore.h"

#include "platform/DeploymentConfig.h"
#include "platform/Diagnostics.h"
#include "platform/FileLock.h"
#include "platform/PropertyListCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {

std::shared_ptr<PreferencesStore> &installedStandard()
{
    static std::shared_ptr<PreferencesStore> store;
    return store;
}

// Data is always encodable; anything else is checked before it can spoil every later write.
bool hasPropertyListForm(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QByteArray>()
        || PropertyListCodec::encode(value).has_value();
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

PreferencesStore::~PreferencesStore()
{
    if (!m_pending.isEmpty())
        synchronize();
}

PreferencesStore &PreferencesStore::standard()
{
    auto &store = installedStandard();
    if (!store)
        store = std::make_shared<PreferencesStore>(standardFilePath());
    return *store;
}

void PreferencesStore::setStandard(std::shared_ptr<PreferencesStore> store)
{
    installedStandard() = std::move(store);
}

QString PreferencesStore::dataFolderPath()
{
    const QString configured = DeploymentConfig::current().dataDir;
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString PreferencesStore::standardFilePath()
{
    return dataFolderPath() + QStringLiteral("/Preferences.plist");
}

QVariant PreferencesStore::value(const QString &key)
{
    reloadIfChanged();
    return m_values.value(key);
}

bool PreferencesStore::setValue(const QString &key, const QVariant &value)
{
    if (value.isValid() && !hasPropertyListForm(value)) {
        m_error = QStringLiteral("The value for \"%1\" cannot be kept in the preferences.").arg(key);
        return false;
    }
    return writeChange([&] { apply(key, value); });
}

bool PreferencesStore::update(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    return writeChange([&] {
        const QVariant changed = change(m_values.value(key));
        if (changed.isValid() && !hasPropertyListForm(changed)) {
            qCWarning(lcDiagnostics) << "Preferences: the new value for" << key
                                     << "has no property-list form";
            return;
        }
        apply(key, changed);
    });
}

bool PreferencesStore::synchronize()
{
    if (m_pending.isEmpty())
        return true;
    return writeChange([] {});
}

template<typename Change> bool PreferencesStore::writeChange(const Change &change)
{
    m_error.clear();
    const QString folder = QFileInfo(m_filePath).absolutePath();
    FileLock lock(m_filePath + QStringLiteral(".lock"));
    const bool locked = QDir().mkpath(folder) && lock.lock();
    // Under the lock this is the file as the other process left it; without the lock it is
    // still the best view there is for keeping the change in memory.
    reloadIfChanged();
    change();
    if (!locked) {
        m_error = QStringLiteral("Cannot save the preferences in %1: %2")
                      .arg(folder,
                          lock.errorString().isEmpty() ? QStringLiteral("the folder cannot be made")
                                                       : lock.errorString());
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    return writeLocked();
}

PreferencesStore::FileStamp PreferencesStore::currentStamp() const
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0)
        return {};
    return {true, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        quint64(info.st_ino), quint64(info.st_dev)};
}

void PreferencesStore::reloadIfChanged()
{
    const FileStamp stamp = currentStamp();
    if (m_loaded && stamp == m_stamp)
        return;

    QVariantMap values;
    if (stamp.exists) {
        QFile file(m_filePath);
        if (file.open(QIODevice::ReadOnly)) {
            const auto decoded = PropertyListCodec::decode(file.readAll());
            if (decoded && decoded->metaType() == QMetaType::fromType<QVariantMap>())
                values = decoded->toMap();
            else
                qCWarning(lcDiagnostics)
                    << "Preferences: unreadable file" << m_filePath << "- starting empty";
        } else {
            qCWarning(lcDiagnostics) << "Preferences: cannot read" << m_filePath << file.errorString();
        }
    }
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isValid())
            values.insert(it.key(), it.value());
        else
            values.remove(it.key());
    }
    m_values = std::move(values);
    m_stamp = stamp;
    m_loaded = true;
}

void PreferencesStore::apply(const QString &key, const QVariant &value)
{
    m_pending.insert(key, value);
    if (value.isValid())
        m_values.insert(key, value);
    else
        m_values.remove(key);
}

bool PreferencesStore::writeLocked()
{
    if (m_pending.isEmpty())
        return true;
    const auto encoded = PropertyListCodec::encode(QVariant(m_values));
    if (!encoded) {
        m_error = QStringLiteral("The preferences could not be encoded.");
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(*encoded) != encoded->size() || !file.commit()) {
        m_error = QStringLiteral("Cannot save the preferences to %1: %2").arg(m_filePath, file.errorString());
        qCWarning(lcDiagnostics) << m_error;
        return false;
    }
    m_pending.clear();
    m_stamp = currentStamp();
    return true;
}
