#pragma once

#include "core/model/EnhancerData.h"
#include "core/model/ModifierObject.h"

#include <QList>
#include <QObject>

// The modifier catalogue behind the modifier picker: the cached copy at once, then the backend's
// fresh one, grouped by category and cached for the next time.
class ModifierListViewModel : public QObject
{
    Q_OBJECT

public:
    explicit ModifierListViewModel(QObject *parent = nullptr);

    // The cached catalogue, grouped; empty when nothing (readable) is cached.
    QList<ModifierObject> cachedModifiers() const;
    // Asks the backend for a fresh catalogue when it can be reached. A reply after this model is
    // gone is dropped, cache writing included.
    void requestCatalogue();
    // Groups and caches a fresh catalogue and announces it; an empty one changes nothing.
    void catalogueReceived(const QList<EnhancerData> &catalogue);

Q_SIGNALS:
    void modifiersLoaded(const QList<ModifierObject> &modifiers);
};
