#pragma once

#include <QString>

class QueuedGeneration;

// The line under a job's prompt in the jobs list: "Waiting · Place 2 in the queue", "Running ·
// Picture 2 of 4 · 42% · about 12 s left", "Finished", "Failed: the reason", "Cancelled".
class QueuedGenerationText
{
public:
    static QString status(const QueuedGeneration &job);
};
