/*
 * Supplies the fixed texts and ranges of the two expert sliders.
 */
#include "core/model/ExpertModeAttributeModel.h"

ExpertModeAttributeModel ExpertModeAttributeModel::steps()
{
    // The values follow the struct's member order: title, description, minimum, maximum, tick
    // flag.
    return {QStringLiteral("Steps"),
        QStringLiteral("How many steps to spend generating \n(diffusing) your image."), 10.0f, 150.0f, false};
}

ExpertModeAttributeModel ExpertModeAttributeModel::cfgScale()
{
    return {QStringLiteral("CFG Scale"),
        QStringLiteral("Cfg scale adjusts how much the image will be like you're prompt. Higher values keep "
                       "your image closer to your prompt."),
        0.0f, 20.0f, true};
}
