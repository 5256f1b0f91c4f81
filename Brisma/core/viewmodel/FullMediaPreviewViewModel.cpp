/*
 * Looks up a picture of the held result for the viewer, leaving the handling of the index to
 * ResultImageIndex.
 */
#include "core/viewmodel/FullMediaPreviewViewModel.h"

#include "core/model/ResultImageIndex.h"

FullMediaPreviewViewModel::FullMediaPreviewViewModel(QObject *parent)
    : QObject(parent)
{
}

StabilityImages FullMediaPreviewViewModel::resultImage(qsizetype index) const
{
    return ResultImageIndex::imageAt(stabilityResponseModel, index);
}
