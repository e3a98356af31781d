/*
 * Creates the small pieces of a reward burst under the coin panel. CreateCrystal picks the
 * template and range, SpawnFlyIns draws a count, scales it by the quality setting and places each
 * piece at random.
 */
#include "core/UiController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"

namespace vk::core {

namespace {
constexpr float kSpread = 350.5f;
}  // namespace

void UiController::SpawnFlyIns(const std::string& templateName, int minCount, int maxCount) {
  auto& engine = engine::Engine::Current();
  // A draw of 5 at density 0.5 gives 2.5, which rounds to 3; at density 0.05 it gives 0, raised to
  // 1.
  const int drawn = engine.random.Range(minCount, maxCount + 1);
  // Fewer pieces at a lower quality, but always at least one.
  const int count =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(drawn) *
                                               engine::QualitySettings::Current().flyInDensity)));
  for (int i = 0; i < count; ++i) {
    if (!Game().flyIns.panelForCoin) return;
    engine::GameObject* piece = engine.Instantiate(templateName, Game().flyIns.panelForCoin);
    if (!piece) return;
    // At zero scale the piece stays invisible until something outside this method scales it up.
    piece->transform->SetLocalScale({0, 0, 0});
    piece->transform->SetLocalRotation(engine::Quaternion::Identity());
    if (auto* rect = piece->Rect()) {
      rect->anchoredPosition = {engine.random.Range(-kSpread, kSpread),
                                engine.random.Range(-kSpread, kSpread)};
    }
  }
}

void UiController::CreateCrystal() {
  SpawnFlyIns(Game().flyIns.pathToPrefabCrystal, 5, 9);
}

}  // namespace vk::core
