/*
 * Holds the create screen's request settings and catalogues and turns them into generations.
 * Construction starts three independent loads, each taking what the cache holds and then, once the
 * first frame gate opens, asking the backend for a list that replaces both the one in memory and
 * the stored copy. Generations go out either directly through GenerationRequest or as a job of the
 * shared GenerationQueue; both ways leave the latest run in m_currentGeneration, which cancelling
 * relies on. The delegate is held weakly, so the catalogue code fetches it and tests it for null
 * right before calling it.
 */
#include "core/viewmodel/AIArtGeneratorViewModel.h"

#include "core/api/APIManager.h"
#include "core/model/PromptComposer.h"
#include "core/model/PromptStabilityData.h"
#include "core/model/RandomPromptList.h"
#include "core/model/RandomPrompts.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/model/StringDictionary.h"
#include "core/viewmodel/GenerationQueue.h"
#include "core/viewmodel/GenerationRequest.h"
#include "platform/Diagnostics.h"
#include "platform/FirstFrameGate.h"
#include "store/CatalogueCache.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <algorithm>

AIArtGeneratorViewModel::AIArtGeneratorViewModel(QObject *parent)
    : QObject(parent)
{
    // The cached lists are in place before the screen sets the delegate, so the screen reads
    // them when it first draws instead of being told.
    loadStyles();
    loadRandomPrompts();
    loadIdeas();
}

void AIArtGeneratorViewModel::generate()
{
    // Replaces the pointer without cancelling an earlier run, so from here on cancelGeneration
    // reaches only the new one.
    m_currentGeneration = GenerationRequest::start(
        this, delegate, PromptComposer::composed(promtText, currentAIStyle), stabilityAIData);
    if (m_currentGeneration)
        connect(m_currentGeneration, &GenerationRun::progressed, this,
            &AIArtGeneratorViewModel::generationProgressed);
}

QueuedGeneration *AIArtGeneratorViewModel::queueGeneration()
{
    // The composed prompt is what gets submitted, while the typed text and the project form are
    // stored in the job's record, so a job resumed at a later start still has them.
    QueuedGeneration *job = GenerationQueue::shared().submit(PromptComposer::composed(promtText, currentAIStyle),
        stabilityAIData, promtText, PromptComposer::forProject(promtText, currentAIStyle), delegate.get());
    m_currentGeneration = job ? job->run() : nullptr;
    if (m_currentGeneration)
        connect(m_currentGeneration, &GenerationRun::progressed, this,
            &AIArtGeneratorViewModel::generationProgressed);
    return job;
}

void AIArtGeneratorViewModel::cancelGeneration()
{
    if (m_currentGeneration)
        m_currentGeneration->cancel();
}

QString AIArtGeneratorViewModel::promptForHistory() const
{
    return PromptComposer::forHistory(promtText, currentAIStyle, isShowAdvancedOption);
}

QString AIArtGeneratorViewModel::promptWithStyle() const
{
    return PromptComposer::withStyle(promtText, currentAIStyle);
}

bool AIArtGeneratorViewModel::isStyleSelected(qsizetype index) const
{
    if (!currentAIStyle || index < 0 || index >= m_styleDataModel.size())
        return false;
    // Compared by prompt, not by position, so the selection survives a catalogue that arrives in
    // another order; two entries with the same prompt would both count as selected.
    return m_styleDataModel.at(index).prompt == currentAIStyle->prompt;
}

void AIArtGeneratorViewModel::loadStyles()
{
    if (std::optional<QList<StyleDataModel>> cached = CatalogueCache::styles()) {
        m_styleDataModel = std::move(*cached);
        if (AIArtGeneratorDelegate *listener = delegate.get())
            listener->stylesLoaded();
    }
    FirstFrameGate::whenOpen(this, [this] { requestStyles(); });
}

void AIArtGeneratorViewModel::requestStyles()
{
    APIManager &api = APIManager::shared();
    // Without a connection the loading flag stays false and neither stylesLoaded nor
    // styleRequestFailed follows, so a caller must not count on hearing one.
    if (!api.isReachable())
        return;
    m_loadingStyles = true;
    api.request<StyleDataModel>(
        EndpointItem::styles(), std::nullopt, this,
        [this](const QList<StyleDataModel> &styles) {
            // Cleared before the delegate is told, so a listener that asks isLoadingStyles already
            // sees the load as ended.
            m_loadingStyles = false;
            QJsonArray logged;
            for (const StyleDataModel &style : styles)
                logged.append(style.toJson());
            qCDebug(lcDiagnostics) << "Style Prompt " << logged;
            QList<StyleDataModel> catalogue = styles;
            // Added before both the assignment and the save, so the cached copy already starts
            // with "None" and loadStyles need not add it: three fetched styles become four
            // entries, with "None" at index 0.
            catalogue.prepend(StyleDataModel::noneStyle());
            m_styleDataModel = catalogue;
            CatalogueCache::saveStyles(catalogue);
            if (AIArtGeneratorDelegate *listener = delegate.get())
                listener->stylesLoaded();
        },
        [this](const ErrorObject &error) {
            m_loadingStyles = false;
            qCDebug(lcDiagnostics) << "Style catalogue failed:" << error.debugDescription();
            Q_EMIT styleRequestFailed(GenerationRequest::failureText(error));
        });
}

void AIArtGeneratorViewModel::loadRandomPrompts()
{
    if (std::optional<QStringList> cached = CatalogueCache::randomPrompts())
        RandomPromptList::replace(*cached);
    FirstFrameGate::whenOpen(this, [this] { requestRandomPrompts(); });
}

void AIArtGeneratorViewModel::requestRandomPrompts()
{
    APIManager &api = APIManager::shared();
    if (!api.isReachable())
        return;
    api.request<StringDictionary>(
        EndpointItem::randomPrompts(), std::nullopt, this,
        [](const QList<StringDictionary> &reply) {
            qCDebug(lcDiagnostics) << "Style Prompt " << reply;
            const QStringList prompts = RandomPrompts::promptTexts(reply);
            // The prompts go to the shared RandomPromptList, not to a member, so this reply
            // changes nothing in the view model and no delegate is told.
            RandomPromptList::replace(prompts);
            Helper::shared().saveListToDefaults(prompts, PreferenceKeys::randomPromptFromAPI);
        },
        [](const ErrorObject &error) {
            qCDebug(lcDiagnostics) << "Random prompts failed:" << error.debugDescription();
        });
}

void AIArtGeneratorViewModel::loadIdeas()
{
    if (std::optional<QList<PromptStabilityData>> cached = CatalogueCache::ideas()) {
        m_promtIdeasData = std::move(*cached);
        if (AIArtGeneratorDelegate *listener = delegate.get())
            listener->ideasLoaded();
    }
    FirstFrameGate::whenOpen(this, [this] { requestIdeas(); });
}

void AIArtGeneratorViewModel::requestIdeas()
{
    APIManager &api = APIManager::shared();
    if (!api.isReachable())
        return;
    api.request<StabilityIdeasFromAPIModel>(
        EndpointItem::ideas(), std::nullopt, this,
        [this](const QList<StabilityIdeasFromAPIModel> &reply) {
            QJsonArray logged;
            QList<PromptStabilityData> ideas;
            ideas.reserve(reply.size());
            for (const StabilityIdeasFromAPIModel &idea : reply) {
                logged.append(idea.toJson());
                ideas.append(PromptStabilityData(idea));
            }
            qCDebug(lcDiagnostics) << "Style Prompt " << logged;
            // Shuffled once per reply and saved in that order, so the next start shows the same
            // order from the cache until a new reply arrives.
            std::shuffle(ideas.begin(), ideas.end(), *QRandomGenerator::global());
            m_promtIdeasData = ideas;
            CatalogueCache::saveIdeas(ideas);
            if (AIArtGeneratorDelegate *listener = delegate.get())
                listener->ideasLoaded();
        },
        [](const ErrorObject &error) {
            // The ideas held so far stay in place; unlike with the styles, no signal tells of the
            // failure.
            qCDebug(lcDiagnostics) << "Ideas failed:" << error.debugDescription();
        });
}
