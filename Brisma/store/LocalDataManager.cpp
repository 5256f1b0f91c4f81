/*
 * Adds, lists, clears and puts back prompt history entries through one shared object. Adding and
 * restoring hand PreferencesStore::update a function that decodes the stored value, changes the
 * list and returns the new encoding; listing and clearing go to the store directly. The object
 * holds no list of its own, only the clock, so each call works on what is stored at that moment.
 */
#include "store/LocalDataManager.h"

#include "core/model/PromptComposer.h"
#include "platform/Diagnostics.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListCodec.h"
#include "store/PreferenceKeys.h"

#include <chrono>

namespace {

double systemSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

LocalDataManager &LocalDataManager::shared()
{
    static LocalDataManager manager;
    return manager;
}

LocalDataManager::LocalDataManager()
    : m_clock(systemSeconds)
{
}

void LocalDataManager::setClock(Clock clock)
{
    // Calling an empty std::function throws, so an empty clock is replaced here and
    // savePromptToHistory can call m_clock without a check.
    m_clock = clock ? std::move(clock) : Clock(systemSeconds);
}

void LocalDataManager::savePromptToHistory(const QString &prompt)
{
    // Read once, so that both numbers in the entry come from the same instant: 1700000000.75 gives
    // 1700000000 as the first field and 1700000000.75 as the last. Two prompts within one second
    // share the first number.
    const double now = m_clock();
    // The None style's marker belongs to the request, never to the history.
    const PromptDataModel entry {static_cast<qint64>(now), PromptComposer::withoutNoneStyleMarker(prompt), now};

    PreferencesStore &store = PreferencesStore::standard();
    const bool written = store.update(PreferenceKeys::promptHistoryData, [entry](const QVariant &stored) {
        QList<PromptDataModel> history;
        if (stored.isValid()) {
            if (auto decoded = decodeHistory(stored))
                history = std::move(*decoded);
            else
                qCWarning(lcDiagnostics) << "The stored prompt history cannot be read; starting a new one";
        }
        history.prepend(entry);
        const auto encoded = encodeHistory(history);
        return encoded ? QVariant(*encoded) : QVariant();
    });
    if (!written)
        qCWarning(lcDiagnostics).noquote() << store.errorString();
}

std::optional<QList<PromptDataModel>> LocalDataManager::getPromptHistory() const
{
    const QVariant stored = PreferencesStore::standard().value(PreferenceKeys::promptHistoryData);
    if (!stored.isValid())
        return std::nullopt;
    auto history = decodeHistory(stored);
    // Entries recorded before the marker was kept out show without it.
    if (history) {
        // The marker is taken off the returned copies only; the stored entries stay as they are.
        for (PromptDataModel &entry : *history)
            entry.prompt = PromptComposer::withoutNoneStyleMarker(entry.prompt);
    }
    return history;
}

void LocalDataManager::clearPromptHistory(const std::function<void(bool)> &completion)
{
    PreferencesStore &store = PreferencesStore::standard();
    if (store.contains(PreferenceKeys::promptHistoryData))
        store.removeValue(PreferenceKeys::promptHistoryData);
    // Runs also when nothing was stored, so a second clear still reports back.
    if (completion)
        completion(true);
}

bool LocalDataManager::restorePromptHistory(const QList<PromptDataModel> &cleared)
{
    PreferencesStore &store = PreferencesStore::standard();
    const bool written = store.update(PreferenceKeys::promptHistoryData, [&cleared](const QVariant &stored) {
        // Entries added since the clear are newer than every cleared one: they stay in front.
        QList<PromptDataModel> history;
        // An unreadable stored value counts as an empty list here, so the write replaces it with
        // the cleared entries alone.
        if (stored.isValid())
            history = decodeHistory(stored).value_or(QList<PromptDataModel>());
        history.append(cleared);
        const auto encoded = encodeHistory(history);
        return encoded ? QVariant(*encoded) : QVariant();
    });
    if (!written)
        qCWarning(lcDiagnostics).noquote() << store.errorString();
    return written;
}

std::optional<QList<PromptDataModel>> LocalDataManager::decodeHistory(const QVariant &stored)
{
    if (stored.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    const auto decoded = PropertyListCodec::decode(stored.toByteArray());
    if (!decoded || decoded->metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList items = decoded->toList();
    QList<PromptDataModel> history;
    history.reserve(items.size());
    for (const QVariant &item : items) {
        auto entry = PromptDataModel::fromPropertyList(item);
        // One bad entry makes the whole history unreadable. A shortened list would be written back
        // by the next save, and the dropped entries would be lost.
        if (!entry)
            return std::nullopt;
        history.append(std::move(*entry));
    }
    return history;
}

std::optional<QByteArray> LocalDataManager::encodeHistory(const QList<PromptDataModel> &history)
{
    QVariantList items;
    items.reserve(history.size());
    for (const PromptDataModel &entry : history)
        items.append(QVariant::fromValue(entry.toPropertyList()));
    return PropertyListCodec::encode(items);
}
