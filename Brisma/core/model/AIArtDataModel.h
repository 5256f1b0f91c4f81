#pragma once

// The generation catalogues, grouped as the rest of the system names them:
// AIArtDataModel::AIStabileEngine, AIArtDataModel::SamplerEngine, AIArtDataModel::AspectRatio.
#include "core/model/AIStabileEngine.h"
#include "core/model/AspectRatio.h"
#include "core/model/SamplerEngine.h"
