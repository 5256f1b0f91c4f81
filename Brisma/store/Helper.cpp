/*
 * Adds typed reads to the preferences store and builds the run's once-only rules on them. Two
 * kinds of state meet here: the public counters of the shared instance last for this run, while
 * the session count and the "already done" flags persist under preference keys. Other code must
 * raise the counters before it calls the rules that read them.
 */
#include "store/Helper.h"

#include "platform/Diagnostics.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/PreferencesStore.h"
#include "platform/PropertyListFields.h"
#include "platform/ReviewRequester.h"
#include "store/CatalogueCache.h"
#include "store/PreferenceKeys.h"

namespace {

constexpr qint64 sessionCountLimit = 3;
constexpr double reviewRequestDelaySeconds = 2.0;

} // namespace

Helper &Helper::shared()
{
    static Helper helper;
    return helper;
}

bool Helper::setValue(const QVariant &value, const QString &key)
{
    PreferencesStore &store = PreferencesStore::standard();
    const bool written = store.setValue(key, value);
    if (!written)
        qCWarning(lcDiagnostics).noquote() << store.errorString();
    return written;
}

QVariant Helper::valueForKey(const QString &key)
{
    return PreferencesStore::standard().value(key);
}

std::optional<qint64> Helper::integerForKey(const QString &key)
{
    const QVariant value = valueForKey(key);
    // Tested first because toLongLong would also convert text such as "5".
    if (!PropertyListFields::isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

bool Helper::boolForKey(const QString &key)
{
    const QVariant value = valueForKey(key);
    // toBool alone would take a number such as 1 as true.
    return value.metaType().id() == QMetaType::Bool && value.toBool();
}

void Helper::saveListToDefaults(const QStringList &list, const QString &key)
{
    CatalogueCache::storeList(QVariant(list), key);
}

void Helper::saveListToDefaults(const QList<StyleDataModel> &list, const QString &key)
{
    CatalogueCache::storeList(CatalogueCache::propertyListOf(list), key);
}

void Helper::countAppSession()
{
    if (!isNewSessionComplete)
        return;
    // A missing count is taken as 1, so the first counted run stores 2 and the third stores 4, the
    // first value above the limit.
    const qint64 sessions = integerForKey(PreferenceKeys::totalAppSessionCount).value_or(1);
    setValue(sessions + 1, PreferenceKeys::totalAppSessionCount);
}

bool Helper::isSessionCountAboveLimit() const
{
    const auto sessions = integerForKey(PreferenceKeys::totalAppSessionCount);
    // With no count stored yet the answer is false, so a new installation can still qualify for
    // the rating request.
    return sessions && *sessions > sessionCountLimit;
}

void Helper::requestReviewIfQualified()
{
    if (boolForKey(PreferenceKeys::isReviewCompleteWithSessionOfApp))
        return;
    if (isSessionCountAboveLimit())
        return;
    // Exactly one, so a second result in the same run, with the count at 2, does not ask again.
    if (imageCreationCountPerAppSession != 1)
        return;
    MainQueue::shared().asyncAfter(reviewRequestDelaySeconds, &m_queueContext, [] {
        // A second check within the delay (a quick re-creation) or the review pop-up may have
        // settled it meanwhile: the request is made once per installation.
        if (boolForKey(PreferenceKeys::isReviewCompleteWithSessionOfApp))
            return;
        PlatformServices::reviewRequester().requestReview();
        // Stored straight after the call, so another delayed check that is already waiting finds
        // the flag and stops.
        setValue(true, PreferenceKeys::isReviewCompleteWithSessionOfApp);
    });
}

void Helper::presentSavedPreviewIfFirst(bool stored, const std::function<void()> &present)
{
    if (!stored || boolForKey(PreferenceKeys::showSavedPreview))
        return;
    // Set before presenting, so a call made from within present finds the preview already used. It
    // is set even when present is empty.
    setValue(true, PreferenceKeys::showSavedPreview);
    if (present)
        present();
}
