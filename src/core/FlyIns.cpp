#include "core/UiController.h"

namespace vk::core {

namespace {
constexpr float kSpread = 350.5f;
}  // namespace

void UiController::SpawnFlyIns(const std::string& templateName, int minCount, int maxCount) {
  auto& engine = engine::Engine::Current();
  const int count = engine.random.Range(minCount, maxCount + 1);
  for (int i = 0; i < count; ++i) {
    if (!panelForCoin) return;
    engine::GameObject* piece = engine.Instantiate(templateName, panelForCoin);
    if (!piece) return;
    piece->transform->SetLocalScale({0, 0, 0});
    piece->transform->SetLocalRotation(engine::Quaternion::Identity());
    if (auto* rect = piece->Rect()) {
      rect->anchoredPosition = {engine.random.Range(-kSpread, kSpread),
                                engine.random.Range(-kSpread, kSpread)};
    }
  }
}

void UiController::CreateCrystall() {
  SpawnFlyIns(pathToPrefabCrystall, 5, 9);
}

}  // namespace vk::core
