#include "tutorial/TutorialOverlay.h"

#include "core/UiController.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/DisplayWork.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"

namespace vk::tutorial {

using core::UiController;

namespace {

bool Covered() {
  const UiController* ui = core::Game().ui;
  return ui && ui->LoaderPanelGO && ui->LoaderPanelGO->ActiveInHierarchy();
}

engine::Vector3 Centre(const engine::Transform& t) {
  if (const engine::RectTransform* rect = t.AsRect()) {
    const engine::Rect r = ui::WorldRectOf(*rect);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, t.Position().z};
  }
  return t.Position();
}

}  // namespace

bool TutorialOverlay::Reachable(const engine::Transform& pivot) const {
  const auto* place = pivot.gameObject->GetComponent<TutorialPivot>();
  if (!place) return true;
  if (!place->button) return place->follow.empty();  // the row it stands for is not built yet
  if (!place->button->gameObject->ActiveInHierarchy()) return false;
  const engine::Vector3 at = pivot.Position();
  const ui::Graphic* hit = ui::RaycastUi(gameObject->GetEngine(), {at.x, at.y});
  if (!hit) return false;
  const engine::Transform* t = hit->transform;
  return t == place->button || t->IsChildOf(place->button);
}

void TutorialOverlay::AfterTick() {
  // Where the hand stands and whether it shows is all on the screen.
  if (ui::DisplayWork::Deferred()) return;
  for (TutorialPivot* pivot : pivots) {
    if (!pivot || pivot->follow.empty()) continue;
    // Looked for until it is built; the rows live as long as the screen, hidden or not.
    if (!pivot->button) {
      engine::GameObject* found = gameObject->GetEngine().Find(pivot->follow);
      pivot->button = found ? found->transform : nullptr;
    }
    if (pivot->button) pivot->transform->SetPosition(Centre(*pivot->button));
  }

  const engine::RectTransform* hand = core::Game().tutorial.tutorHand;
  const engine::Transform* at = hand ? hand->Parent() : nullptr;
  // Asking what lies under a place walks the whole screen: a few times a second is enough to
  // follow windows that open and close, and a new place is asked about at once.
  const int64_t frame = gameObject->GetEngine().FrameCount();
  if (at != reachableFor_ || frame - reachableFrame_ >= kReachableEveryFrames) {
    reachable_ = !at || Reachable(*at);
    reachableFor_ = at;
    reachableFrame_ = frame;
  }
  handShown_ = hand && hand->gameObject->ActiveInHierarchy() && !Covered() && reachable_;
  if (shown) {
    if (shown->gameObject->ActiveSelf() != handShown_) shown->gameObject->SetActive(handShown_);
    if (handShown_) {
      shown->SetPosition(hand->Position());
      shown->SetRotation(hand->Rotation());
      shown->SetLocalScale(hand->LossyScale());
    }
  }
  for (const Hint& hint : hints) {
    if (!hint.panel || !hint.card) continue;
    const bool on = handShown_ && hint.panel->ActiveSelf();
    if (hint.card->ActiveSelf() != on) hint.card->SetActive(on);
    if (on && hint.pivot) hint.panel->transform->SetPosition(hint.pivot->Position() + hint.offset);
  }
}

}  // namespace vk::tutorial
