#include "core/UiController.h"

namespace vk::core {

void UiController::CreateCrystall() {
  auto& engine = engine::Engine::Current();
  const int count = engine.random.Range(5, 10);
  for (int i = 0; i < count; ++i) {
    if (!panelForCoin) return;
    engine::GameObject* crystal = engine.Instantiate(pathToPrefabCrystall, panelForCoin);
    if (!crystal) return;
    crystal->transform->SetLocalScale({0, 0, 0});
    crystal->transform->SetLocalRotation(engine::Quaternion::Identity());
    if (auto* rect = crystal->Rect()) {
      rect->anchoredPosition = {engine.random.Range(-350.5f, 350.5f),
                                engine.random.Range(-350.5f, 350.5f)};
    }
  }
}

}  // namespace vk::core
