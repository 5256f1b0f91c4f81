#pragma once

// The two looks every named colour has a value for.
enum class InterfaceStyle { light, dark };
