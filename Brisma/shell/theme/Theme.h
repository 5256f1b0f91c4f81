#pragma once

// The look the user chose in the settings, stored under "SelectedTheme" as its number.
enum class Theme { dark = 0, light = 1 };
