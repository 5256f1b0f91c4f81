#pragma once

#include "core/model/PromptStabilityData.h"

#include "core/model/CutOutModel.h"
#include "core/model/PictureRecipe.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StabilityImages.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"

#include <QObject>

class GenerationRun;
#include <functional>
#include <optional>

// The logic behind the result screen: the shown result with the parameters and style it was
// made with, storing it as a project, and making it again. The opening screen fills
// stabilityAIData, currentAIStyle and stabilityResponseModel before it shows the result screen.
class SaveShareMediaViewModel : public QObject
{
    Q_OBJECT

public:
    explicit SaveShareMediaViewModel(QObject *parent = nullptr);

    WeakDelegate<AIArtGeneratorDelegate> delegate;
    // Parameters of the shown result; its prompt is the user's, without style text.
    StabilityAiData stabilityAIData;
    std::optional<StyleDataModel> currentAIStyle;
    std::optional<CutOutModel> stabilityResponseModel;
    // Becomes true once the shown result has been stored as a project.
    bool artSaved = false;
    // Called with true after each successful store.
    std::function<void(bool)> reloadPopView;

    // Runs the shown request again with the same parameters; the outcome reaches `delegate`.
    // The generation on its way (to follow and cancel it); null when it could not start.
    GenerationRun *generateAgain();
    // The image record at index of the shown result, or an empty record.
    StabilityImages resultImage(qsizetype index) const;
    // What the picture at index of the shown result was made with, as the project stores it
    // (the index wraps as the pager's pages do); absent without a picture there.
    std::optional<PictureRecipe> pictureRecipe(qsizetype index) const;
    // Stores the shown result as a new project, trying a second time when the first write
    // fails; nothing happens without a result or while the store is not open.
    void storeResultAsProject();
    // Why the last store did not happen, for callers that report it; empty after a success.
    const QString &storeFailureMessage() const { return m_storeFailureMessage; }

    // The shown result as it was stored (with its identifiers); absent before it is.
    const std::optional<PromptStabilityData> &storedProject() const { return m_storedProject; }
    // Whether the picture at index (wrapping as the pager does) is starred in the library.
    bool isPictureStarred(qsizetype index) const;
    // Stars or unstars that picture in the library; false, with storeFailureMessage set, when it
    // is not stored (yet) or the star could not be saved.
    bool setPictureStarred(qsizetype index, bool starred);

private:
    QString m_storeFailureMessage;
    std::optional<PromptStabilityData> m_storedProject;
};
