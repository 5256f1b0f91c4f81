#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StabilityImages.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"

#include <QObject>
#include <optional>

// The logic behind the full-screen viewer: a copy of a result to show, one image highlighted.
// It starts no generation of its own.
class FullMediaPreviewViewModel : public QObject
{
    Q_OBJECT

public:
    explicit FullMediaPreviewViewModel(QObject *parent = nullptr);

    WeakDelegate<AIArtGeneratorDelegate> delegate;
    std::optional<CutOutModel> stabilityResponseModel;
    StabilityAiData stabilityAIData;
    std::optional<StyleDataModel> currentAIStyle;
    int currentSelectedMedia = 0;

    // The image record at index of the shown result, or an empty record.
    StabilityImages resultImage(qsizetype index) const;
};
