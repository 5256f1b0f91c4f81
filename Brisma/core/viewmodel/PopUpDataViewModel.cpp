/*
 * Each getter fills its mutable optional on the first call, so the returned reference depends on
 * this view model staying alive.
 */
#include "core/viewmodel/PopUpDataViewModel.h"

const ExpertModeAttributeModel &PopUpDataViewModel::stepsModel() const
{
    if (!m_stepsModel)
        m_stepsModel = ExpertModeAttributeModel::steps();
    return *m_stepsModel;
}

const ExpertModeAttributeModel &PopUpDataViewModel::cfgScaleModel() const
{
    if (!m_cfgScaleModel)
        m_cfgScaleModel = ExpertModeAttributeModel::cfgScale();
    return *m_cfgScaleModel;
}
