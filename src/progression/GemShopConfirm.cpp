/*
 * Stands between a GetBoostWithGems item and its payment by installing itself as the askToConfirm
 * callback. Ask keeps the item's id instead of a pointer, and Yes looks the item up again, so one
 * destroyed in the meantime is not paid for.
 */
#include "progression/GemShopConfirm.h"

#include <string>

#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "progression/GetBoostWithGems.h"

namespace vk::progression {

namespace {
constexpr float kWindowSeconds = 0.3f;
}

void GemShopConfirm::OnCreate() {
  GetBoostWithGems::askToConfirm() = [this](GetBoostWithGems& item) { Ask(item); };
}

void GemShopConfirm::OnDestroy() {
  // The callback captures `this` and must not outlive it.
  GetBoostWithGems::askToConfirm() = nullptr;
}

void GemShopConfirm::Ask(GetBoostWithGems& item) {
  itemId_ = item.gameObject->id;
  if (text) {
    std::string line = localization::LocalizationController::GetTranslate("gem_confirm_text");
    // A cost of 500 turns "Spend {0} gems" into "Spend 500 gems"; a translation without the mark
    // is shown unchanged.
    if (const size_t at = line.find("{0}"); at != std::string::npos)
      line.replace(at, 3, std::to_string(item.costGems));
    text->text = line;
  }
  if (!window) return;
  // A closing animation may still be running and would fight the opening one.
  tween::Kill(window->transform);
  // Over the shop, which sits over everything it was opened from.
  window->transform->SetAsLastSibling();
  window->SetActive(true);
  tween::Scale(window->transform, 1.0f, kWindowSeconds);
}

void GemShopConfirm::Yes() {
  // Copied first because Close sets itemId_ to 0.
  const uint64_t id = itemId_;
  // Answered before anything is paid: a second yes finds nothing on offer.
  Close();
  engine::GameObject* obj = id ? gameObject->GetEngine().ObjectById(id) : nullptr;
  auto* item = obj && !obj->IsDestroyed() ? obj->GetComponent<GetBoostWithGems>() : nullptr;
  if (item) item->Pay();
}

void GemShopConfirm::No() {
  Close();
}

void GemShopConfirm::Close() {
  itemId_ = 0;
  if (!window) return;
  tween::Kill(window->transform);
  tween::Scale(window->transform, 0.0f, kWindowSeconds);
}

}  // namespace vk::progression
