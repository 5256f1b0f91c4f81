#pragma once

// The light or dark look a screen asks for. Unspecified follows the screen that hosts or
// presents it, up to the application's default.
enum class UserInterfaceStyle { Unspecified, Light, Dark };
