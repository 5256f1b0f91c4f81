/*
 * Runs the result screen's actions on the result held in stabilityResponseModel: making it again,
 * reading a picture or its recipe, storing it as a project and starring its pictures. Storing
 * yields m_storedProject, the copy that carries the store's identifiers, and the star methods work
 * on that copy, so they depend on a successful storeResultAsProject. Failures of storing and
 * starring leave their reason in m_storeFailureMessage.
 */
#include "SaveShareMediaViewModel.h"

#include "core/model/PromptComposer.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/ResultImageIndex.h"
#include "core/viewmodel/GenerationRequest.h"
#include "core/viewmodel/ResultProject.h"
#include "platform/Diagnostics.h"
#include "store/DBManager.h"

SaveShareMediaViewModel::SaveShareMediaViewModel(QObject *parent)
    : QObject(parent)
{
}

GenerationRun *SaveShareMediaViewModel::generateAgain()
{
    // The style is added anew from currentAIStyle on each run, so stabilityAIData.prompt has to
    // stay free of style text or the style would go in twice.
    return GenerationRequest::start(this, delegate,
        PromptComposer::composed(stabilityAIData.prompt.value_or(QString()), currentAIStyle),
        stabilityAIData);
}

StabilityImages SaveShareMediaViewModel::resultImage(qsizetype index) const
{
    return ResultImageIndex::imageAt(stabilityResponseModel, index);
}

std::optional<PictureRecipe> SaveShareMediaViewModel::pictureRecipe(qsizetype index) const
{
    if (!stabilityResponseModel)
        return std::nullopt;
    const PromptStabilityData project(*stabilityResponseModel);
    if (project.resultImages.isEmpty() || index < 0)
        return std::nullopt;
    // The index wraps over the pictures: with 4 pictures, index 5 reads picture 1.
    return PictureRecipe::of(project, project.resultImages.at(index % project.resultImages.size()));
}

void SaveShareMediaViewModel::storeResultAsProject()
{
    if (!stabilityResponseModel)
        return;
    // The prompt as the user wrote it and the style's words, read as two phrases, rather than the
    // wire's form that the reply echoes.
    std::optional<QString> projectPrompt;
    // Without a prompt projectPrompt stays absent, which is distinct from an empty prompt.
    if (stabilityAIData.prompt)
        projectPrompt = PromptComposer::forProject(*stabilityAIData.prompt, currentAIStyle);
    const ResultProject::Outcome stored = ResultProject::store(*stabilityResponseModel, projectPrompt);
    if (!stored.project) {
        // Nothing was stored and the result stays unsaved; the screen goes on without the hint.
        m_storeFailureMessage = stored.failureMessage;
        return;
    }
    m_storeFailureMessage.clear();
    m_storedProject = stored.project;
    // Marked saved only once the project is in the file, so the two never disagree.
    artSaved = true;
    // Reached only after a successful store; an unset callback is skipped.
    if (reloadPopView)
        reloadPopView(true);
}

bool SaveShareMediaViewModel::isPictureStarred(qsizetype index) const
{
    if (!m_storedProject || m_storedProject->resultImages.isEmpty())
        return false;
    return m_storedProject->resultImages.at(index % m_storedProject->resultImages.size()).isFavourite;
}

bool SaveShareMediaViewModel::setPictureStarred(qsizetype index, bool starred)
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store || !m_storedProject || m_storedProject->resultImages.isEmpty() || index < 0) {
        m_storeFailureMessage = QStringLiteral("The result is not kept as a project, so it cannot be starred.");
        return false;
    }
    ResultImage &picture = m_storedProject->resultImages[index % m_storedProject->resultImages.size()];
    // The store finds the picture by this identifier, not by its position.
    const QUuid id = picture._id;
    if (const StoreResult saved = store->write([&] { return store->setPictureFavourite(id, starred); }); !saved) {
        m_storeFailureMessage = saved.errorMessage();
        return false;
    }
    // The copy changes only after the write succeeded, so isPictureStarred keeps agreeing with the
    // store.
    picture.isFavourite = starred;
    return true;
}
