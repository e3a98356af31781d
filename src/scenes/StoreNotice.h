#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace vk::scenes {

// The program says, before the main scene is built, that this start set a damaged saved game
// aside (under the name `keptAs`); the scene then opens with a notice saying so, which the player
// closes with its button. Nothing shows when it was not called.
void SetStoreNotice(std::string keptAs);
// Builds the notice over everything else on the canvas; a no-op without a pending notice.
void BuildStoreNotice(engine::Transform* canvas);

}  // namespace vk::scenes
