#pragma once

namespace vk::app {

// Shown by --version and written at the top of every log, so a bug report says which build it
// came from.
inline constexpr const char* kVersion = "0.1.0";

}  // namespace vk::app
