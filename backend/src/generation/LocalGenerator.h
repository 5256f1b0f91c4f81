#pragma once

#include "generation/GenerationOutcome.h"
#include "generation/GenerationRequest.h"

// Paints the pictures of a request here, in parallel on the available cores.
class LocalGenerator
{
public:
    static GenerationOutcome generate(const GenerationRequest &request, const QList<qint64> &seeds);
};
