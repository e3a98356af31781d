#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/Transform.h"

namespace vk::scenes {

// The program says, before the main scene is built, that this start set a damaged saved game
// aside (under the name `keptAs`) and either went on from a backup taken at `restoredFrom`,
// `lostSeconds` of play before this start, or (without one) began a new game. The scene then
// opens with a notice saying so, which the player closes with its button. Nothing shows when it
// was not called.
void SetStoreNotice(std::string keptAs,
                    std::optional<std::chrono::system_clock::time_point> restoredFrom = {},
                    double lostSeconds = 0);
// The backups stopped (their folder cannot be written): the game says so once a run, over
// whichever main scene is up, and plays on.
void ReportBackupsStopped();
// Builds the start's notice over everything else on the canvas, and the banners that tell the
// player when saves fail (from the first failure until a save succeeds again) or backups stopped.
void BuildStoreNotice(engine::Transform* canvas);

}  // namespace vk::scenes
