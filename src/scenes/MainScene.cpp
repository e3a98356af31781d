#include "platform/ui/Canvas.h"
#include "scenes/Scenes.h"

namespace vk::scenes {

void BuildMainScene(engine::Engine& engine, engine::Scene& /*scene*/) {
  ui::CreateCanvas(engine, "Canvas");
}

}  // namespace vk::scenes
