/*
 * Runs a timed reward box: a coroutine waits, picks the next kind and sends the box between two
 * random pivots, and FlyBoxClick turns a release over it into ClickByBox, which opens the pickup
 * window. GetFlyRewardPickup then pays by curTypeFlyReward and closes the window. The box's model,
 * the window's texts and that payout share the kind, so it must not change while the window is
 * open. Tick counts the tap boost down and writes the multiplier each frame. A watched video
 * reports back through the subscription made in OnCreate.
 */
#include "rewards/flybox/FlyRewardController.h"

#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/Text.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "services/AdsController.h"

namespace vk::rewards {

namespace {

using core::UiController;
using services::AdsController;

constexpr float kTurnBaseSeconds = 50;
constexpr float kRotateSeconds = 10;
constexpr float kShrinkSeconds = 0.5f;

// Scene objects may be left unassigned; a null one is skipped.
void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

bool GalleryRunning() {
  const auto* gallery = gallery::ShootingGalleryController::Instance();
  return gallery && gallery->shootingGalleryIsActive;
}

std::string T(std::string_view key) {
  return localization::LocalizationController::GetTranslate(key);
}

}  // namespace

void FlyRewardController::OnCreate() {
  Instance() = this;
  // The multiplier sits in the shared game state, not in this component, so a boost from an
  // earlier scene is cleared here.
  core::Game().economy.tapMultiplier = 1;
  // Only the box in use pays: while a scene is loaded again the old one is still there.
  videoRewards_.Subscribe([this](services::typeAdsReward type) {
    if (type == services::typeAdsReward::Reward_Fly && Instance() == this) GetFlyRewardPickup(3);
  });
}

void FlyRewardController::OnDestroy() {
  videoRewards_.Unsubscribe();
  // The next scene's box may have registered already, and its pointer must stay.
  if (Instance() == this) Instance() = nullptr;
}

void FlyRewardController::OnFirstFrame() {
  SetShown(flyReward_box, false);
  SetShown(flyReward_window_pickup, false);
  SetShown(flyReward_window_offer, false);
  StartFlyBoxAnim();
}

void FlyRewardController::StartFlyBoxAnim() {
  // The cycle re-arms itself; a second start would fly two boxes' worth of turns.
  if (cycleStarted_) return;
  cycleStarted_ = true;
  StartCoroutine(BoxCycle());
}

engine::Routine FlyRewardController::BoxCycle() {
  engine::Random& random = gameObject->GetEngine().random;
  for (;;) {
    // The wait comes first, so no box flies in the first 51 s. The loop keeps its beat even when
    // BoxTurn returns early, as it does while the gallery runs.
    co_await engine::Wait(kTurnBaseSeconds + random.Range(1.0f, 25.0f));
    BoxTurn();
  }
}

void FlyRewardController::BoxTurn() {
  if (GalleryRunning()) return;
  // The index steps before the showing: starting from 0, the first box carries diamond (1), then
  // come timeTravel (2), xTap (3) and money (0). An open pickup window holds the kind still, since
  // its texts and its payout both go by it.
  if (!PickupShowing()) {
    curIndexTypeReward = curIndexTypeReward >= 3 ? 0 : curIndexTypeReward + 1;
    curTypeFlyReward = static_cast<typeFlyReward>(curIndexTypeReward);
  }
  ShowOnlyModel(curTypeFlyReward);
  if (!flyReward_box) return;
  // A tap shrinks the box to 0, so its size is put back before it is shown again.
  flyReward_box->transform->SetLocalScale({kBoxScale, kBoxScale, kBoxScale});

  AdsController* ads = AdsController::Instance();
  const bool canWatch = ads && ads->CanWatchVideo();
  // The kind has already moved on, so a turn without a video uses one up. A flight under way is
  // only hidden, and animState stays as it is.
  if (!canWatch) {
    flyReward_box->SetActive(false);
    return;
  }
  flyReward_box->SetActive(true);
  // A flight lasts 60 s and a turn can come after 51, so the box may still be on its way. It then
  // shows the new model wherever it is, and no second flight starts.
  if (animState || startPivots.empty() || endPivots.empty()) return;
  animState = true;
  engine::Random& random = gameObject->GetEngine().random;
  engine::Transform* box = flyReward_box->transform;
  engine::Transform* from =
      startPivots[static_cast<size_t>(random.Range(0, static_cast<int>(startPivots.size())))];
  engine::Transform* to =
      endPivots[static_cast<size_t>(random.Range(0, static_cast<int>(endPivots.size())))];
  // Clears what still moves the box, so nothing pulls against the new flight.
  tween::Kill(box);
  box->SetLocalPosition(from->LocalPosition());
  tween::MoveLocal(box, to->LocalPosition(), kFlightSeconds)
      .SetEase(tween::Ease::Linear)
      .OnComplete([this] { flyBoxEndAnim(); });
  const engine::Vector3 tilt{static_cast<float>(random.Range(0, 4)),
                             static_cast<float>(random.Range(0, 4)),
                             static_cast<float>(random.Range(0, 4))};
  tween::Rotate(box, tilt, kRotateSeconds);
}

// Lets a later turn start a new flight. The box is not hidden here; it rests at its end pivot
// until then.
void FlyRewardController::flyBoxEndAnim() {
  animState = false;
}

void FlyRewardController::ShowOnlyModel(typeFlyReward kind) {
  SetShown(model_ico_money, kind == typeFlyReward::money);
  SetShown(model_ico_diamond, kind == typeFlyReward::diamond);
  SetShown(model_ico_timeTravel, kind == typeFlyReward::timeTravel);
  SetShown(model_ico_xTap, kind == typeFlyReward::xTap);
}

bool FlyRewardController::PickupShowing() const {
  return flyReward_window_pickup && flyReward_window_pickup->ActiveSelf();
}

// The move is left running, so animState stays set and a new flight has to wait until the old one
// has ended.
void FlyRewardController::ClickByBox() {
  sdk::Haptics::LightImpulse();
  if (flyReward_box) {
    engine::Transform* box = flyReward_box->transform;
    tween::ShakeScale(box, kShrinkSeconds, 0.5f, 10, 90);
    tween::Scale(box, 0.0f, kShrinkSeconds);
  }
  GetFlyReward();
}

// Only offers the reward: nothing is paid until a payout is called or the game quits with the
// window open.
void FlyRewardController::GetFlyReward() {
  sdk::Haptics::LightImpulse();
  if (core::Game().ui) SetShown(core::Game().ui->blackScreenForWindow, true);
  SetShown(flyReward_window_pickup, true);
  SetShown(flyReward_box, false);
  SetPickupTexts();
}

// The 3, 30, 15 and x100 are written out in these texts and do not follow kGems,
// kTimeTravelSeconds, kTapBoostSeconds and kTapBoost, so change both together.
void FlyRewardController::SetPickupTexts() {
  const std::string n = UiController::FormattingNum(MoneyReward(1));
  std::string offer, rich, icon;
  switch (curTypeFlyReward) {
    case typeFlyReward::money:
      icon = large_ico_money;
      offer = "<color=#6C6C6C>     " + n + "</color>";
      rich = "<size=80><sprite=1></size> <color=#6C6C6C>  " + n + "</color>";
      break;
    case typeFlyReward::diamond:
      icon = large_ico_diamond;
      offer = "<color=#6C6C6C>+3 </color>";
      rich = "<size=80><sprite=2></size> <color=#6C6C6C>+3 </color>";
      break;
    case typeFlyReward::timeTravel:
      icon = large_ico_timeTravel;
      offer = "<color=#6C6C6C>+30 " + T("sec") + "</color>";
      rich = "<size=80><sprite=0></size> <color=#6C6C6C>+30  " + T("sec") + " " + T("time_travel") +
             "</color>";
      break;
    case typeFlyReward::xTap:
      icon = large_ico_xTap;
      offer = "<color=#6C6C6C>15" + T("sec") + " x100 " + T("gears") + "</color>";
      rich = "<size=80><sprite=3></size> <color=#6C6C6C>15  " + T("sec") + " x100 " + T("gears") +
             "</color>";
      break;
  }
  if (large_icon) large_icon->sprite = icon;
  if (flyReward_text_offer) flyReward_text_offer->SetText(offer);
  if (flyReward_tmpro) flyReward_tmpro->SetText(rich);
}

// An income of 2 a second with factor 3 gives 2 * 300 * 3 = 1800. The income is read at each call,
// so a payout uses the rate of that moment.
float FlyRewardController::MoneyReward(int factor) {
  return core::Game().wallet.curMoneyInSecond * kMoneySeconds * static_cast<float>(factor);
}

void FlyRewardController::PayMoney(int factor) {
  core::GameController::AddMoney(static_cast<double>(MoneyReward(factor)));
  UiController::CreateCoin();
}

void FlyRewardController::ClickFlyRewardPickup() {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  // As every video button: without a video the player is told so, and the box's window stays
  // for the plain collect.
  if (!ads->CanWatchVideo()) {
    ads->ShowNoInternetWindow();
    return;
  }
  // Set before the video starts, because the handler in OnCreate pays only for the type
  // Reward_Fly.
  AdsController::State().curAdsType = services::typeAdsReward::Reward_Fly;
  ads->ShowVideoReward();
}

// The factor stretches the amount or the time, not the strength of the tap: 3 gives 9 gems, 90 s
// of travel or 45 s of boost.
void FlyRewardController::GetFlyRewardPickup(int _kof) {
  sdk::Haptics::LightImpulse();
  switch (curTypeFlyReward) {
    case typeFlyReward::money:
      PayMoney(_kof);
      break;
    case typeFlyReward::diamond:
      core::GameController::AddGems(kGems * _kof);
      break;
    case typeFlyReward::timeTravel:
      if (AdsController::Instance())
        AdsController::Instance()->OpenTimeTravelWithoutAds(kTimeTravelSeconds *
                                                            static_cast<float>(_kof));
      break;
    case typeFlyReward::xTap:
      core::Game().economy.tapMultiplier = kTapBoost;
      // Setting both makes the indicator start full. A boost still running is replaced, not added
      // to.
      curTimeAmmo = maxTimeAmmo = kTapBoostSeconds * static_cast<float>(_kof);
      break;
  }
  CloseWindows();
}

// Closing the window at the end also means that a second call finds nothing on offer and pays
// nothing.
void FlyRewardController::OnAppQuit() {
  if (!PickupShowing()) return;
  // Lives until the function returns, so the reward's saves go out in one commit.
  auto batch = prefs::Prefs::Batch();
  switch (curTypeFlyReward) {
    case typeFlyReward::money:
      PayMoney(1);
      break;
    case typeFlyReward::diamond:
      core::GameController::AddGems(kGems);
      break;
    case typeFlyReward::timeTravel:
      // What the travel would have paid, as the time travel itself settles at quit.
      core::GameController::AddMoney(static_cast<double>(kTimeTravelSeconds) *
                                     static_cast<double>(core::Game().wallet.curMoneyInSecond));
      break;
    case typeFlyReward::xTap:
      // A hundredfold tap for a few seconds is worth nothing once the game has closed.
      break;
  }
  CloseWindows();
}

void FlyRewardController::GetRewardFly() {
  sdk::Haptics::LightImpulse();
  PayMoney(1);
  CloseWindows();
}

// The payouts close through here for the sound and the vibration; CloseRewardWindow alone hides
// the windows without either.
void FlyRewardController::CloseWindows() {
  sdk::Haptics::LightImpulse();
  device::SoundController::PlaySoundReward();
  CloseRewardWindow();
}

void FlyRewardController::CloseRewardWindow() {
  if (core::Game().ui) SetShown(core::Game().ui->blackScreenForWindow, false);
  SetShown(flyReward_window_offer, false);
  SetShown(flyReward_window_pickup, false);
}

void FlyRewardController::Tick() {
  // The box flies over the main screen, which the gallery covers: a flight that was under way
  // when the player went in goes on unseen, and a later turn shows the box again.
  if (flyReward_box && flyReward_box->ActiveSelf() && GalleryRunning())
    flyReward_box->SetActive(false);
  const float dt = engine::Time::DeltaTime();
  // The last step may take the time to zero or just below. The boost still holds for that frame,
  // and the multiplier falls to 1 on the next.
  if (curTimeAmmo > 0 && curTimeAmmo <= maxTimeAmmo) {
    curTimeAmmo -= dt;
    core::Game().economy.tapMultiplier = kTapBoost;
  } else {
    core::Game().economy.tapMultiplier = 1;
  }
  // With 45 s granted and 15 s left, the fill is 15 / 45, a third.
  if (fiilAmmoTimeIndicator && maxTimeAmmo > 0)
    fiilAmmoTimeIndicator->SetFillAmount(curTimeAmmo / maxTimeAmmo);
  if (gameObject->GetEngine().input.GetDeveloperKeyDown(engine::Key::G)) ClickByBox();
}

// Only the release is looked at, so a touch that began elsewhere and ends on the box counts too.
void FlyBoxClick::Tick() {
  engine::Engine& engine = gameObject->GetEngine();
  if (!engine.input.PointerUp() || !FlyRewardController::Instance()) return;
  const ui::Graphic* hit = ui::RaycastUi(engine, engine.input.PointerPosition());
  if (hit && hit->gameObject->CompareTag(FlyRewardController::kBoxTag))
    FlyRewardController::Instance()->ClickByBox();
}

}  // namespace vk::rewards
