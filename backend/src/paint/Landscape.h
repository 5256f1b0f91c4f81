#pragma once

// The land (or space) a picture is built on.
enum class Landscape { Mountains, Sea, Lake, Forest, City, Desert, Space, Meadow };
