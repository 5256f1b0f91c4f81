#pragma once

// Where a picture is picked from.
enum class PickerType { camera, photoLibrary };
