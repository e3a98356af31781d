#pragma once

#include "app/Options.h"

namespace vk::app {

// `voskara notifications`: what the game has scheduled, earliest first, one line each.
int RunNotificationsCommand(const Options& options);

}  // namespace vk::app
