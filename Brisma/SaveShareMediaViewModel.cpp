#include "SaveShareMediaViewModel.h"

#include "core/model/PromptComposer.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/ResultImageIndex.h"
#include "core/viewmodel/GenerationRequest.h"
#include "platform/Diagnostics.h"
#include "store/DBManager.h"

SaveShareMediaViewModel::SaveShareMediaViewModel(QObject *parent)
    : QObject(parent)
{
}

GenerationRun *SaveShareMediaViewModel::generateAgain()
{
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
    return PictureRecipe::of(project, project.resultImages.at(index % project.resultImages.size()));
}

void SaveShareMediaViewModel::storeResultAsProject()
{
    if (!stabilityResponseModel)
        return;
    PromptStabilityData project = PromptStabilityData(*stabilityResponseModel);
    project.isDraft = true;
    // The prompt as the user wrote it and the style's words, read as two phrases, rather than the
    // wire's form that the reply echoes.
    if (stabilityAIData.prompt)
        project.propmt = PromptComposer::forProject(*stabilityAIData.prompt, currentAIStyle);
    qCDebug(lcDiagnostics) << "stabilityData " << project;

    ObjectStore *store = DBManager::shared().localDB();
    if (!store) {
        const QString reason = DBManager::shared().openError();
        m_storeFailureMessage = reason.isEmpty()
            ? QStringLiteral("The project store is not open.")
            : QStringLiteral("The project store is not open: %1").arg(reason);
        return;
    }
    const auto add = [store, &project] { return store->add(project); };
    StoreResult stored = store->write(add);
    // The command line's write may have held the file just past the wait; one more try before
    // the result is given up.
    if (!stored)
        stored = store->write(add);
    if (!stored) {
        // Nothing was stored and the result stays unsaved; the screen goes on without the hint.
        m_storeFailureMessage = stored.errorMessage();
        qCDebug(lcDiagnostics) << "Storing the result failed:" << stored.errorMessage();
        return;
    }
    m_storeFailureMessage.clear();
    m_storedProject = project;
    // Marked saved only once the project is in the file, so the two never disagree.
    artSaved = true;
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
    const QUuid id = picture._id;
    if (const StoreResult saved = store->write([&] { return store->setPictureFavourite(id, starred); }); !saved) {
        m_storeFailureMessage = saved.errorMessage();
        return false;
    }
    picture.isFavourite = starred;
    return true;
}
