#include "core/UiController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/Window.h"
#include "util/ScrollRect_fix.h"

// The gem shop: a scrolling panel that slides up from below the screen.
namespace vk::core {

namespace {
constexpr float kSlideSeconds = 0.3f;

engine::Vector2 Flat(engine::Vector3 v) {
  return {v.x, v.y};
}
}  // namespace

void UiController::OpenStore() {
  ShowStorePanel();
  if (storePanelMain) {
    tween::Kill(storePanelMain->gameObject);
    storePanelMain->SetLocalPosition({0, -kStoreClosedOffset, 0});
    tween::AnchorPos(storePanelMain, {0, 0}, kSlideSeconds);
  }
  if (contentPanel) ui::LayoutRebuildQueue::RebuildNow(contentPanel);
  if (storePanelSR) storePanelSR->SetVerticalNormalizedPosition(1);
}

void UiController::OpenStoreInNeedPos() {
  if (contentPanel) ui::LayoutRebuildQueue::RebuildNow(contentPanel);
  if (storePanelSR && contentPanel && _tartgetRect) {
    const engine::Transform* view = storePanelSR->transform;
    contentPanel->anchoredPosition = Flat(view->InverseTransformPoint(contentPanel->Position())) -
                                     Flat(view->InverseTransformPoint(_tartgetRect->Position()));
  }
  ShowStorePanel();
  if (storePanelMain) {
    tween::Kill(storePanelMain->gameObject);
    storePanelMain->SetLocalPosition({0, -kStoreClosedOffset, 0});
    tween::AnchorPos(storePanelMain, {0, 0}, kSlideSeconds);
  }
}

void UiController::ShowStorePanel() {
  if (!storePanel) return;
  ui::SetDismissed(storePanel, false);
  // Over whatever window sent the player here.
  storePanel->transform->SetAsLastSibling();
  storePanel->transform->SetLocalScale({1, 1, 1});
}

void UiController::OpenStoreTimeTravel() {
  if (storePanelSR) storePanelSR->SetVerticalNormalizedPosition(kStoreTimeTravelScroll);
  if (storePanel) storePanel->transform->SetLocalScale({1, 1, 1});
}

void UiController::CloseStore() {
  // The panel stays at scale 1; it leaves by sliding its body away, and from the first frame of
  // that slide it takes no touch and the back key passes it by.
  ui::SetDismissed(storePanel, true);
  if (!storePanelMain) return;
  tween::Kill(storePanelMain->gameObject);
  tween::AnchorPos(storePanelMain, {0, -kStoreClosedOffset}, kSlideSeconds);
}

}  // namespace vk::core
