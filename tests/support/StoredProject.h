#pragma once

#include "store/DBManager.h"
#include "store/ObjectStore.h"

#include <QtGlobal>

// Keeps a project in the open projects store, as the application would have saved it. A store
// that refuses it ends the test run: every later check would read a wrong library.
inline void addToProjectStore(const PromptStabilityData &project)
{
    ObjectStore *store = DBManager::shared().localDB();
    const StoreResult added = store->write([&] { return store->add(project); });
    if (!added)
        qFatal("%s", qPrintable(added.errorMessage()));
}
