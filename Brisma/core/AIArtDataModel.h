#pragma once

// The generation catalogues, grouped as the rest of the system names them:
// AIArtDataModel::AIStabileEngine, AIArtDataModel::SamplerEngine, AIArtDataModel::AspectRatio.
#include "core/AIStabileEngine.h"
#include "core/AspectRatio.h"
#include "core/SamplerEngine.h"
