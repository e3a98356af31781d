#include <memory>

#include "platform/ui/Canvas.h"
#include "scenes/Scenes.h"

namespace vk::scenes {

// The main scene is loaded at the start of the loader's first frame, from an engine system
// rather than from this builder or a component: loading a scene unloads the others at once,
// and neither the loader being built nor a component of it may vanish under its own feet.
void BuildLoaderScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  ui::CreateCanvas(engine, "Loader");
  auto system = std::make_shared<engine::Engine::SystemId>();
  *system = engine.AddSystem(engine::Phase::Input, [&engine, system] {
    engine.RemoveSystem(*system);
    engine.LoadScene(kMainScene);
  });
}

}  // namespace vk::scenes
