#pragma once

#include "platform/engine/Forward.h"

namespace vk::guns {

// The short-lived effects the screen spawns by name:
//   "Coin"            a gold coin with a CoinController
//   "Crystall"        a cyan gem with a CoinController that flies to the gem counter
//   "ps_button_click" a one-shot particle burst, gone after a second
//   "label"           a floating text with a UiLabel, gone after a second
//   "ICO"             a flying icon image, gone after a second
void RegisterEffectTemplates(engine::Engine& engine);

}  // namespace vk::guns
