#include "rewards/RewardsFixture.h"

#include <fmt/format.h>

#include "platform/ui/Graphic.h"

namespace vk::rewards::test {

std::string RewardsFixture::PixelsOf(const engine::GameObject* obj) {
  const engine::Rect r = ui::WorldRectOf(*obj->Rect());
  const engine::Vector2 c = r.Center();
  // The headless screen is 540 × 960 pixels over the 1080 × 1920 canvas centred on the origin.
  return fmt::format("{} {}", static_cast<int>((c.x + 540) / 2), static_cast<int>((960 - c.y) / 2));
}

}  // namespace vk::rewards::test
