// The first-run tutorial: a numbered step that the features move on when the player does what
// the hand shows, an entry action per step that places the hand, a once-a-second check that
// brings a hidden hand back, and a glide after buttons that slide into place.
#include <cmath>
#include <string_view>
#include <vector>

#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/spin/LuckySpinController.h"
#include "tutorial/TutorialNames.h"

namespace vk::core {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kMoveSeconds = 1;
constexpr float kGlideFactor = 2;
// A move replaces the one before it; the pulse, also a tween of the hand, keeps running.
constexpr const char* kMoveTweenId = "tutorHandMove";

constexpr int kReviveBoostAfter = 40;  // seconds counted from step 3 on
constexpr int kReviveSpinAfter = 90;
constexpr float kReviveGalleryAt = 50;  // per cent of the first gun built
constexpr float kReviveChoiceAt = 99;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// An active object of the controller's own scene: while a scene is loaded again the old one is
// still there, and its hand is not this run's.
GameObject* FindInScene(const engine::Scene* scene, std::string_view name) {
  if (!scene) return nullptr;
  std::vector<Transform*> stack(scene->Roots().rbegin(), scene->Roots().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!t->gameObject->ActiveInHierarchy()) continue;
    if (t->gameObject->name == name) return t->gameObject;
    const auto& children = t->Children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

// A window that opens by growing from nothing gives its buttons no size yet: the hand then sits
// at the button's place and grows with the window, since no world position can be kept there.
bool Degenerate(const Transform& target) {
  const Vector3 s = target.LossyScale();
  return std::abs(s.x) < 1e-4f || std::abs(s.y) < 1e-4f;
}

void Attach(Transform* target) {
  engine::RectTransform* hand = core::Game().tutorial.tutorHand;
  if (!hand || !target) return;
  if (Degenerate(*target) || Degenerate(*hand)) {
    hand->SetParent(target, false);
    hand->anchoredPosition = {0, 0};
    return;
  }
  hand->SetParent(target, true);
}

void MoveTo(const Transform* target) {
  engine::RectTransform* hand = core::Game().tutorial.tutorHand;
  if (!hand || !target) return;
  tween::KillById(kMoveTweenId);
  tween::Move(hand, target->Position(), kMoveSeconds).SetId(kMoveTweenId);
}

float FirstGunProgress() {
  const auto& all = core::Game().assembly.allUiPartyContainers;
  if (all.empty() || all.front().empty()) return 0;
  const auto& rows = all.front();
  const float share = 100.0f / static_cast<float>(rows.size());
  float p = 0;
  for (const guns::UiPartyContainer* row : rows)
    if (row && row->maxProgress > 0) p += share * row->curProgress / row->maxProgress;
  return p;
}

bool GalleryIsRunning() {
  const auto* gallery = gallery::ShootingGalleryController::Instance();
  return gallery && gallery->shootingGalleryIsActive;
}

}  // namespace

void UiController::InitTutor() {
  const engine::Scene* scene = gameObject->GetScene();
  const auto find = [scene](const char* name) { return FindInScene(scene, name); };
  const auto place = [&find](const char* name) -> Transform* {
    GameObject* object = find(name);
    return object ? object->transform : nullptr;
  };
  GameObject* hand = find(tutorial::kHand);
  Game().tutorial.tutorHand = hand ? hand->Rect() : nullptr;
  Game().tutorial.pivot_for_Bullet = place(tutorial::kPivotBullet);
  Game().tutorial.pivot_for_FirstUpgrade = place(tutorial::kPivotFirstUpgrade);
  Game().tutorial.pivot_for_x2Speed = place(tutorial::kPivotX2Speed);
  Game().tutorial.pivot_for_x2Speed_bt = place(tutorial::kPivotX2SpeedButton);
  Game().tutorial.pivot_for_LuckySpin = place(tutorial::kPivotLuckySpin);
  Game().tutorial.pivot_for_LuckySpin_bt = place(tutorial::kPivotLuckySpinButton);
  Game().tutorial.pivot_for_Gallery = place(tutorial::kPivotGallery);
  unlockPartyInfoPanel_for_hand_bullet = find(tutorial::kHintBullet);
  unlockPartyInfoPanel_for_hand_firstUpgrade = find(tutorial::kHintFirstUpgrade);
  SetShown(unlockPartyInfoPanel_for_hand_bullet, false);
  SetShown(unlockPartyInfoPanel_for_hand_firstUpgrade, false);

  if (prefs::Prefs::GetInt(tutorial::kSecondPlayKey, 0) != 0) {
    if (hand) hand->GetEngine().Destroy(hand);
    Game().tutorial.tutorHand = nullptr;
  } else {
    StartCoroutine(CheckStepTutor());
    SetShown(hand, true);
    NextTutorialStep();
  }
  prefs::Prefs::SetInt(tutorial::kSecondPlayKey, 1);
  prefs::Prefs::SaveOrRetryLater();
}

void UiController::NextTutorialStep() {
  engine::RectTransform* hand = Game().tutorial.tutorHand;
  if (!hand) return;
  UiController* ui = Game().ui;
  GameObject* bulletHint = ui ? ui->unlockPartyInfoPanel_for_hand_bullet : nullptr;
  GameObject* upgradeHint = ui ? ui->unlockPartyInfoPanel_for_hand_firstUpgrade : nullptr;
  switch (Game().tutorial.curStepTutor) {
    case 1:
      Attach(Game().tutorial.pivot_for_Bullet);
      SetShown(bulletHint, true);
      if (const engine::RectTransform* pivot = Game().tutorial.pivot_for_Bullet
                                                   ? Game().tutorial.pivot_for_Bullet->AsRect()
                                                   : nullptr) {
        tween::KillById(kMoveTweenId);
        tween::AnchorPos(hand, pivot->anchoredPosition, kMoveSeconds).SetId(kMoveTweenId);
      }
      break;
    case 2:
      MoveTo(Game().tutorial.pivot_for_FirstUpgrade);
      SetShown(bulletHint, false);
      SetShown(upgradeHint, true);
      Attach(Game().tutorial.pivot_for_FirstUpgrade);
      break;
    case 3:
      MoveTo(Game().tutorial.pivot_for_x2Speed);
      SetShown(upgradeHint, false);
      Attach(Game().tutorial.pivot_for_x2Speed);
      break;
    case 4:
      Attach(Game().tutorial.pivot_for_x2Speed_bt);
      break;
    case 7:
      // Without a spin to turn the wheel has nothing to teach; the gallery is next.
      if (rewards::LuckySpinController::State().howSpin <= 0) {
        Game().tutorial.curStepTutor = 9;
        NextTutorialStep();
        return;
      }
      SetShown(hand->gameObject, true);
      MoveTo(Game().tutorial.pivot_for_LuckySpin);
      Attach(Game().tutorial.pivot_for_LuckySpin);
      break;
    case 8:
      SetShown(hand->gameObject, true);
      MoveTo(Game().tutorial.pivot_for_LuckySpin_bt);
      Attach(Game().tutorial.pivot_for_LuckySpin_bt);
      break;
    case 9:
      // Shown only once the first gun is half built (the revive); it then points at the gallery
      // rather than at the wheel's button, which has left the screen with its window.
      MoveTo(Game().tutorial.pivot_for_Gallery);
      Attach(Game().tutorial.pivot_for_Gallery);
      break;
    default:
      return;
  }
  hand->SetLocalRotation(engine::Quaternion::Identity());
}

engine::Routine UiController::CheckStepTutor() {
  for (;;) {
    co_await engine::WaitRealtime(1.0f);
    if (Game().tutorial.curStepTutor > 2) Game().tutorial.timerTutor += 1;
    const float p = FirstGunProgress();
    const int step = Game().tutorial.curStepTutor;
    const bool revive = (step == 3 && Game().tutorial.timerTutor > kReviveBoostAfter) ||
                        (step == 7 && Game().tutorial.timerTutor > kReviveSpinAfter) ||
                        (step == 9 && p > kReviveGalleryAt) || (step == 12 && p >= kReviveChoiceAt);
    if (revive && Game().tutorial.tutorHand &&
        !Game().tutorial.tutorHand->gameObject->ActiveSelf()) {
      Game().tutorial.tutorHand->gameObject->SetActive(true);
      NextTutorialStep();
    }
  }
}

void UiController::ActiveTutorHand() {
  if (Game().tutorial.pivot_for_LuckySpin)
    Game().tutorial.pivot_for_LuckySpin->gameObject->SetActive(true);
}

void UiController::GlideTutorHand(float dt) {
  if (!Game().tutorial.tutorHand || GalleryIsRunning()) return;
  const Transform* target = Game().tutorial.curStepTutor == 4 ? Game().tutorial.pivot_for_x2Speed_bt
                            : Game().tutorial.curStepTutor == 8
                                ? Game().tutorial.pivot_for_LuckySpin_bt
                                : nullptr;
  if (!target) return;
  Game().tutorial.tutorHand->SetPosition(
      Vector3::Lerp(Game().tutorial.tutorHand->Position(), target->Position(), kGlideFactor * dt));
}

}  // namespace vk::core
