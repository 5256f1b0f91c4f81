/*
 * Builds a project from a generation reply or from an idea, filling absent settings with the
 * defaults of PromptStabilityData. The numbers arrive as text and go through parsedOr(). The
 * results carry settings and picture addresses; nothing is stored here.
 */
#include "core/PromptStabilityDataBuilder.h"

namespace {

// The fallback is used whenever parsedInteger() yields no value.
qint64 parsedOr(const std::optional<QString> &text, qint64 fallback)
{
    return PromptStabilityData::parsedInteger(text).value_or(fallback);
}

} // namespace

PromptStabilityData PromptStabilityDataBuilder::fromReply(const CutOutModel &reply)
{
    PromptStabilityData project;
    // Also guards the first() below, which must not be called on an empty list.
    if (!reply.images || reply.images->isEmpty())
        return project;

    // The first picture's settings stand for the whole project. Without them the project keeps its
    // initial values, but the pictures are still added.
    if (const std::optional<StabilityImageData> &data = reply.images->first().data) {
        project.egine = data->engine.value_or(PromptStabilityData::defaultEgine());
        project.height = parsedOr(data->height, PromptStabilityData::defaultSize);
        project.width = parsedOr(data->width, PromptStabilityData::defaultSize);
        project.cfgScale = parsedOr(data->cfgScale, PromptStabilityData::defaultCfgScale);
        project.propmt = data->prompt;
        project.sampler = data->sampler.value_or(PromptStabilityData::defaultSampler());
        project.steps = parsedOr(data->steps, PromptStabilityData::defaultSteps);
    }
    for (const StabilityImages &picture : *reply.images) {
        ResultImage image;
        image.url = picture.url;
        image.date = picture.date;
        project.resultImages.append(image);
    }
    return project;
}

PromptStabilityData PromptStabilityDataBuilder::fromIdea(const StabilityIdeasFromAPIModel &idea)
{
    PromptStabilityData project;
    project.egine = idea.model.value_or(PromptStabilityData::defaultEgine());
    project.height = parsedOr(idea.height, PromptStabilityData::defaultSize);
    project.width = parsedOr(idea.width, PromptStabilityData::defaultSize);
    project.cfgScale = parsedOr(idea.cfgScale, PromptStabilityData::defaultCfgScale);
    project.propmt = idea.prompt;
    project.sampler = PromptStabilityData::defaultSampler();
    project.steps = parsedOr(idea.steps, PromptStabilityData::defaultSteps);
    // An idea without a picture address gives a project with settings and no pictures, not one
    // with an empty entry.
    if (idea.imgSrc) {
        ResultImage image;
        image.url = idea.imgSrc;
        project.resultImages.append(image);
    }
    return project;
}
