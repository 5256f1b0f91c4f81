#pragma once

#include "core/model/PromptStabilityData.h"

#include <QDateTime>

// A project in the Trash: all of it, as it was when it went, and when that was.
struct TrashedProject
{
    PromptStabilityData project;
    QDateTime trashedAt;
};
