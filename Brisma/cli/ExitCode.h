#pragma once

// The exit status of a command: scripts tell a failed run from a mistyped one.
namespace ExitCode {
inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int usage = 2;
// Stopped with Ctrl-C: 128 + SIGINT, as shells report it.
inline constexpr int interrupted = 130;
} // namespace ExitCode
