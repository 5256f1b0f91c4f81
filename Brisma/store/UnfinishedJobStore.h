#pragma once

#include "core/model/GenerationJobRecord.h"
#include "store/StoreResult.h"

#include <QList>

// The generations of this application that have not ended, kept in the preferences store so that
// the next start can ask the backend about them. Each change is a read-modify-write of the whole
// list under the store's file lock, written at once.
class UnfinishedJobStore
{
public:
    // Oldest first; entries that cannot be read are left out.
    static QList<GenerationJobRecord> all();
    // Appends the job (or replaces the one with its id); the job may go ahead only when this
    // succeeds.
    static StoreResult add(const GenerationJobRecord &record);
    // Forgets the job of this id; nothing happens when it is not kept.
    static StoreResult remove(const QString &id);
};
