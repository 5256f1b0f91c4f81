#pragma once

// The dynamic property in which a screen keeps the interface style it was last told about (the
// UserInterfaceStyle as an int). It is set when the screen loads and whenever the style in force
// for it changes, so watchers of colour see the change as a QEvent::DynamicPropertyChange of this
// name on the screen.
inline constexpr const char *interfaceStyleProperty = "userInterfaceStyle";
