/*
 * Ties each scene name to the function that builds it.
 */
#include "scenes/Scenes.h"

namespace vk::scenes {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kLoaderScene, BuildLoaderScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace vk::scenes
