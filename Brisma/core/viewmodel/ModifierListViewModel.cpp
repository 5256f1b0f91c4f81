/*
 * Serves the modifier catalogue from two sources: cachedModifiers() reads CatalogueCache directly,
 * while requestCatalogue() passes the backend's reply to catalogueReceived(), which groups, caches
 * and announces it. An unreachable backend or a failed request ends without a signal, so a picker
 * keeps showing what it took from the cache.
 */
#include "core/viewmodel/ModifierListViewModel.h"

#include "core/api/APIManager.h"
#include "core/api/EndpointItem.h"
#include "platform/Diagnostics.h"
#include "store/CatalogueCache.h"

ModifierListViewModel::ModifierListViewModel(QObject *parent)
    : QObject(parent)
{
}

QList<ModifierObject> ModifierListViewModel::cachedModifiers() const
{
    return CatalogueCache::modifiers().value_or(QList<ModifierObject> {});
}

void ModifierListViewModel::requestCatalogue()
{
    APIManager &api = APIManager::shared();
    if (!api.isReachable())
        return;
    api.request<EnhancerData>(
        EndpointItem::enhancers(), std::nullopt, this,
        [this](const QList<EnhancerData> &catalogue) { catalogueReceived(catalogue); },
        [](const ErrorObject &error) {
            qCDebug(lcDiagnostics) << "Modifier catalogue failed:" << error.message.value_or(QString());
        });
}

void ModifierListViewModel::catalogueReceived(const QList<EnhancerData> &catalogue)
{
    if (catalogue.isEmpty())
        return;
    const QList<ModifierObject> modifiers = ModifierObject::grouped(catalogue);
    // Saved before the signal goes out, so a slot that calls cachedModifiers() does not read the
    // previous catalogue once the save has succeeded.
    CatalogueCache::saveModifiers(modifiers);
    Q_EMIT modifiersLoaded(modifiers);
}
