/*
 * Pairs each scene name with its builder function, passed to the engine uncalled.
 */
#include "scenes/Scenes.h"

#include "platform/engine/EngineCore.h"

namespace vk::scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kLoaderScene, BuildLoaderScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace vk::scenes
