#pragma once

// Which expert-mode pop-up is open; imageSelection offers replacing or removing the input image.
enum class PopUpListType { engine, sampler, steps, cfgScale, imageSelection };
