#pragma once

// How the create screen lays out its catalogue.
enum class ListPreview { grid, list };
