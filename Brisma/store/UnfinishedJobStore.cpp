/*
 * Keeps the running jobs as a list under one preference key. add() and remove() hand
 * PreferencesStore::update() a function from the current value to the new one, so they work on the
 * list passed to them there, not on one read earlier. Jobs are matched by the id that
 * GenerationJobRecord::fromVariant() finds; an entry it cannot read matches no id and so stays in
 * the list.
 */
#include "store/UnfinishedJobStore.h"

#include "platform/PreferencesStore.h"
#include "store/PreferenceKeys.h"

namespace {

// The list as stored, with entries of other shapes kept as they are: they are not ours to drop.
QVariantList storedList(const QVariant &current)
{
    // A missing value, or one of another type, counts as an empty list.
    return current.metaType().id() == QMetaType::QVariantList ? current.toList() : QVariantList();
}

bool hasId(const QVariant &entry, const QString &id)
{
    const auto record = GenerationJobRecord::fromVariant(entry);
    return record && record->id == id;
}

StoreResult outcome(bool written)
{
    if (written)
        return StoreResult::success();
    const QString reason = PreferencesStore::standard().errorString();
    return StoreResult::failure(reason.isEmpty()
            ? QStringLiteral("The list of running jobs could not be saved.")
            : QStringLiteral("The list of running jobs could not be saved: %1").arg(reason));
}

} // namespace

QList<GenerationJobRecord> UnfinishedJobStore::all()
{
    QList<GenerationJobRecord> records;
    for (const QVariant &entry :
        storedList(PreferencesStore::standard().value(PreferenceKeys::unfinishedGenerationJobs))) {
        if (const auto record = GenerationJobRecord::fromVariant(entry))
            records.append(*record);
    }
    return records;
}

StoreResult UnfinishedJobStore::add(const GenerationJobRecord &record)
{
    return outcome(PreferencesStore::standard().update(
        PreferenceKeys::unfinishedGenerationJobs, [record](const QVariant &current) -> QVariant {
            QVariantList list = storedList(current);
            // Removing first keeps one entry per id and moves a replaced job to the end: with a
            // and b stored, adding a again gives b, a.
            list.removeIf([&record](const QVariant &entry) { return hasId(entry, record.id); });
            list.append(record.toVariant());
            return list;
        }));
}

StoreResult UnfinishedJobStore::remove(const QString &id)
{
    return outcome(PreferencesStore::standard().update(
        PreferenceKeys::unfinishedGenerationJobs, [id](const QVariant &current) -> QVariant {
            QVariantList list = storedList(current);
            list.removeIf([&id](const QVariant &entry) { return hasId(entry, id); });
            // The last removal returns an invalid QVariant instead of an empty list; storedList()
            // reads both as empty.
            return list.isEmpty() ? QVariant() : QVariant(list);
        }));
}
