/*
 * Runs the gallery's levels, from the gun choice through a timed hunt for targets to a reward or a
 * failure. OpenShootingGallery takes over the camera and scene, then InitGun and InitSpawn set
 * ammunition, clock and targets, and routines put the targets out and send them round again.
 * HitTarget counts down to Win, while TickClock counts down to a revive offer or the fail window.
 * CloseShootingGallery undoes the takeover, and Win calls it before showing the reward. The clock
 * stands still until tutorActive is set, and again once winState or levelOver_ is; starting a
 * level clears the last two.
 */
#include "rewards/gallery/ShootingGalleryController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/UiPartyContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/view3d/Camera.h"
#include "rewards/gallery/Projectile.h"
#include "rewards/gallery/ShootingRangeObject.h"
#include "services/AdsController.h"

namespace vk::gallery {

using core::UiController;
using engine::Vector3;

namespace {

constexpr float kWindowSeconds = 0.3f;
constexpr float kWinDelay = 3;
constexpr float kSpawnInterval = 2;
// What a revive puts on the level's clock. The time the player has to decide on one is separate:
// reviveMaxTime.
constexpr float kReviveSeconds = 15;
constexpr int kReviveGems = 5;
constexpr float kRedLineFrom = 5;
// The count reads larger than its caption; 25 on the small canvas it was drawn for is this on ours.
constexpr int kTargetCountSize = 62;

struct LevelRow {
  int upTo;
  float seconds;
  int targets;
};
// The first row whose upTo is not below the level applies: level 2 gets 20 s and 3 targets, level
// 3 gets 25 s and 4. Rows must stay in rising order, and the last one catches every level past 20.
constexpr LevelRow kLevels[] = {{2, 20, 3},  {5, 25, 4},  {10, 30, 5},
                                {15, 30, 6}, {20, 30, 7}, {INT32_MAX, 30, 8}};

void Show(engine::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}

void SetText(ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The width follows the count, so 10 bullets give 230. A count below zero is drawn as an empty
// bar, not as one of negative width.
void SizeBar(ui::Image* bar, float bullets) {
  if (!bar) return;
  if (engine::RectTransform* rect = bar->gameObject->Rect())
    rect->sizeDelta = {ShootingGalleryController::widthBullet * std::max(0.0f, bullets),
                       ShootingGalleryController::heightBullet};
}

// A countdown reads its whole seconds left: 30 until a second has passed, 0 only at the end.
float Shown(float seconds) {
  // The small offset absorbs float error: with 19.00005 s left the label reads 19, where a bare
  // ceil would still give 20.
  return std::ceil(seconds - 1e-4f);
}

// Prints only the digits the value needs, where std::to_string would always add six decimals.
std::string Plain(float v) {
  return fmt::format("{}", v);
}

}  // namespace

// Invoke finds its method by this string, as HitTarget does with "Win", so a name changed here
// must change at the call too.
ShootingGalleryController::ShootingGalleryController() {
  RegisterInvokable("Win", [this] { Win(); });
  RegisterInvokable("HideMuzleFlash", [this] { HideMuzleFlash(); });
}

void ShootingGalleryController::OnCreate() {
  Instance() = this;
  LoadPrefs();
  // Only the gallery in use pays: while a scene is loaded again the old one is still there.
  videoRewards_.Subscribe([this](services::typeAdsReward type) {
    if (Instance() != this) return;
    if (type == services::typeAdsReward::ShootingGalleryX4) GetReward(4);
    if (type == services::typeAdsReward::ShootingGalleryRevive) AddSec();
  });
  // Taken here as well as on entry, so that CloseShootingGallery has a real rect to put back even
  // if the gallery was never opened.
  if (cam) camRectOutMode_ = cam->rect;
}

void ShootingGalleryController::OnFirstFrame() {
  RefreshUI();
  const float owed = prefs::Prefs::GetFloat(kRewardOwedKey, 0);
  if (prefs::Prefs::HasKey(kRewardOwedKey)) {
    log::Info("gallery: paying the reward of {} owed from the last run", owed);
    // Removing the debt and adding the money belong in one batch: split up, a kill between them
    // could pay the reward twice or lose it.
    auto batch = prefs::Prefs::Batch();
    prefs::Prefs::DeleteKey(kRewardOwedKey);
    if (owed > 0) core::GameController::AddMoney(double(owed));
    prefs::Prefs::SaveOrRetryLater();
  }
}

void ShootingGalleryController::OnDestroy() {
  videoRewards_.Unsubscribe();
  // A newer scene's controller may already have taken the slot; clearing it unconditionally would
  // cut that one off.
  if (Instance() == this) Instance() = nullptr;
}

void ShootingGalleryController::OnAppPause(bool paused) {
  if (paused) SavePrefs();
}

void ShootingGalleryController::OnAppQuit() {
  // The level is already saved as won: leaving with its reward window up takes the plain reward
  // the window shows.
  if (rewardOnOffer_) GetReward(1);
  SavePrefs();
}

// --- the gun choice panel

int ShootingGalleryController::MainGunIndexFor(int galleryIndex) {
  // Gallery guns 0 to 2 keep their index. Gun 3 stands outside the main order, so the guns after
  // it move down by one: 4 becomes 3, 5 becomes 4.
  if (galleryIndex == 3) return 10;
  if (galleryIndex > 3) return galleryIndex - 1;
  return galleryIndex;
}

float ShootingGalleryController::AssemblyShare(int mainGunIndex) {
  const auto& all = core::Game().assembly.allUiPartyContainers;
  if (mainGunIndex < 0 || mainGunIndex >= int(all.size())) return 0;
  const auto& rows = all[size_t(mainGunIndex)];
  if (rows.empty()) return 0;
  // Each row weighs the same, whatever its maxProgress. With four rows each is worth 25, so one
  // finished and one half done give 37.5. Multiplying by this float before dividing also keeps the
  // fraction if the progress values are integers.
  const float each = 100.0f / float(rows.size());
  float share = 0;
  for (const guns::UiPartyContainer* row : rows)
    if (row && row->maxProgress > 0) share += each * row->curProgress / row->maxProgress;
  return share;
}

void ShootingGalleryController::OpenChoiceGunPanel() {
  if (choiceGunPanel) choiceGunPanel->transform->SetLocalScale(Vector3::One());
  SetText(lvl_label_on_choice, std::to_string(lvlShootingGallery));
  // A step of zero keeps the selection but redraws the icon, name and lock, as the assembly may
  // have advanced since the panel was last up.
  SelectGun(0);
  // Opening takes tutorial step 9 to 10 and InitGun later takes 10 to 11. CloseChoiceGunPanel goes
  // back to 8 only from step 9, so closing on the way into the gallery does not rewind a tutorial
  // that moved on here.
  if (core::Game().tutorial.curStepTutor == 9 && core::Game().tutorial.tutorHand) {
    core::Game().tutorial.curStepTutor = 10;
    core::Game().tutorial.tutorHand->gameObject->SetActive(false);
    UiController::NextTutorialStep();
  }
}

// Steps through the guns as a ring: with 5 guns, +1 from index 4 gives 0 and -1 from 0 gives 4.
// The wrap goes to the end of the list, not by the overshoot, so it suits steps of one.
void ShootingGalleryController::SelectGun(int _dir) {
  const int count = int(allGunForShoot.size());
  curGunSelect += _dir;
  if (curGunSelect >= count) curGunSelect = 0;
  if (curGunSelect < 0) curGunSelect = count - 1;
  // With no guns the wrap above has left -1 behind; it is put back to 0, and entry is refused
  // because gunLocked is false.
  if (count == 0) {
    curGunSelect = 0;
    gunLocked = false;
    return;
  }
  if (gunIco && curGunSelect < int(allGunIcon.size()))
    gunIco->sprite = allGunIcon[size_t(curGunSelect)];
  SetText(gunName, allGunForShoot[size_t(curGunSelect)]->nameGun);

  // The first gun is free whatever its assembly. The limit is 99 and not 100 because a sum of
  // float shares, such as three of 33.33, can end slightly short of 100.
  const bool locked = curGunSelect >= 1 && AssemblyShare(MainGunIndexFor(curGunSelect)) < 99.0f;
  if (shoot_bt) {
    shoot_bt->sprite = locked ? shoot_bt_locked : shoot_bt_normal;
    shoot_bt->color = locked ? shootColourLocked : shootColourNormal;
  }
  Show(ico_lock, locked);
  // Black, and faint: icons painted in their own colours take only the tint's alpha.
  if (gunIco) gunIco->color = locked ? engine::Color{0, 0, 0, 0.3f} : engine::Color::White();
  // OpenShootingGallery goes ahead only while this is true, so it has to be the opposite of
  // locked.
  gunLocked = !locked;
}

void ShootingGalleryController::CloseChoiceGunPanel() {
  if (choiceGunPanel) choiceGunPanel->transform->SetLocalScale(Vector3::Zero());
  if (core::Game().tutorial.curStepTutor == 9) {
    core::Game().tutorial.curStepTutor = 8;
    UiController::NextTutorialStep();
  }
}

// --- entering and leaving

void ShootingGalleryController::OpenShootingGallery() {
  if (!gunLocked) return;
  if (cam) {
    cam->fieldOfView = fovInMode;
    // The rect and the stage colours must be saved before the lines below overwrite them. For the
    // same reason, opening twice without a close between would save the gallery's own look as the
    // one to return to.
    camRectOutMode_ = cam->rect;
    cam->rect = camRectInMode;
    stageOutMode_ = Stage{cam->clearColor, cam->glowColor, cam->clearColorBottom};
    cam->glowColor.a = 0;
    if (curIdLocation >= 0 && curIdLocation < int(allLocationSky.size())) {
      cam->clearColor = allLocationSky[size_t(curIdLocation)];
      cam->clearColorBottom.reset();
    }
  }
  // Must be set before InitSpawn, because SpawnSequence ends without spawning if this or
  // tutorActive is false.
  shootingGalleryIsActive = true;
  if (core::Game().ui) core::Game().ui->galleryRunning = true;
  for (engine::GameObject* obj : allObjectForToEnterTheMode) Show(obj, false);
  for (engine::GameObject* obj : allObjectForToExitTheMode) Show(obj, true);
  if (curIdLocation >= 0 && curIdLocation < int(allLocation.size()))
    Show(allLocation[size_t(curIdLocation)], true);
  CloseChoiceGunPanel();
  // A position no real pointer has, so the one remembered from an earlier visit cannot pass for
  // the current one.
  followedPointer_ = {1e9f, 1e9f};

  // From level 2 on, play starts at once. On level 1 the tutorial panel comes first, and neither
  // clock nor targets start until HideTutor sets tutorActive and makes the same two calls.
  if (lvlShootingGallery > 1) {
    tutorActive = true;
    InitGun();
    InitSpawn();
  } else {
    tutorActive = false;
    if (tutorPanel) {
      tutorPanel->SetActive(true);
      tutorPanel->transform->SetLocalScale(Vector3::One());
    }
  }
}

void ShootingGalleryController::HideTutor() {
  if (tutorPanel) tutorPanel->SetActive(false);
  tutorActive = true;
  InitGun();
  InitSpawn();
}

void ShootingGalleryController::ActiveShootGallery() {
  InitGun();
  InitSpawn();
}

// Readies the gun and clears the win state; InitSpawn then sets the clock and targets. A new level
// needs both, since each resets flags the other leaves alone.
void ShootingGalleryController::InitGun() {
  if (returnCheckRoutine_) StopCoroutine(returnCheckRoutine_);
  // The old check is stopped first, or a restarted level would have two of them running.
  returnCheckRoutine_ = StartCoroutine(ReturnCheck());
  Show(win_PS, false);
  allObjectStoped.clear();
  winState = false;
  for (ShootingGunData* gun : allGunForShoot) Show(gun->gameObject, false);
  // With the index out of range, the previous gun data and maxBullets stay in force.
  if (curGunSelect >= 0 && curGunSelect < int(allGunForShoot.size())) {
    curGunData = allGunForShoot[size_t(curGunSelect)];
    curAnimator = curGunData->gunAnimator;
    maxBullets = curGunData->countBullets;
    Show(curGunData->gameObject, true);
  }
  curBullets = maxBullets;
  SizeBar(bullets_max, maxBullets);
  returnObjectsCall = false;
  stateRevive = false;
  if (core::Game().tutorial.curStepTutor == 10 && core::Game().tutorial.tutorHand) {
    core::Game().tutorial.curStepTutor = 11;
    core::Game().tutorial.tutorHand->gameObject->SetActive(false);
    UiController::NextTutorialStep();
  }
  RefreshUI();
  if (curGunData && curGunData->muzleFlash) curGunData->muzleFlash->SetActive(false);
}

void ShootingGalleryController::InitSpawn() {
  // Level 7, for example, passes over the rows ending at 2 and 5 and stops at the one ending at
  // 10: 30 s and 5 targets.
  const LevelRow* row = &kLevels[0];
  for (const LevelRow& r : kLevels)
    if (lvlShootingGallery <= r.upTo) {
      row = &r;
      break;
    }
  curTime = maxTime = row->seconds;
  curTarget = needTarget = row->targets;
  revivedThisLevel_ = false;
  levelOver_ = false;
  levelStartFrame_ = engine::Time::FrameCount();
  nextRedLine_ = kRedLineFrom;
  // InitGun drew the labels before the time and target count were set, so they are drawn again.
  RefreshUI();
  if (spawnRoutine_) StopCoroutine(spawnRoutine_);
  spawnRoutine_ = StartCoroutine(SpawnSequence(needTarget));
}

engine::Routine ShootingGalleryController::SpawnSequence(int count) {
  if (!shootingGalleryIsActive || !tutorActive) co_return;
  for (int i = 0; i < count; ++i) {
    // The wait comes before the spawn: three targets appear 2, 4 and 6 seconds after the start.
    co_await engine::Wait(kSpawnInterval);
    SpawnOne();
  }
}

void ShootingGalleryController::SpawnOne() {
  if (lvlObjectSpawn < 0 || lvlObjectSpawn >= int(objectsByLevel.size()) || !spawnPoint) return;
  const auto& templates = objectsByLevel[size_t(lvlObjectSpawn)].objects;
  if (templates.empty()) return;
  engine::Engine& engine = gameObject->GetEngine();
  const std::string& name = templates[size_t(engine.random.Range(0, int(templates.size())))];
  // Under the gallery, so leaving hides whatever is still falling apart.
  engine::GameObject* obj = engine.Instantiate(name, spawnPoint->Parent());
  if (!obj) return;
  obj->transform->SetPosition(spawnPoint->Position());
  obj->transform->SetRotation(spawnPoint->Rotation());
  allSpawnedObjects.push_back(obj);
  if (auto* target = obj->GetComponent<ShootingRangeObject>())
    allSpawnedShootingRangeObject.push_back(target);
}

void ShootingGalleryController::AddObjectInStopList(ShootingRangeObject* _object) {
  allObjectStoped.push_back(_object);
}

engine::Routine ShootingGalleryController::ReturnCheck() {
  for (;;) {
    co_await engine::Wait(1);
    // Counts the unbroken run of stopped targets from the front of the list. Once it is as long as
    // the number still to be hit, they are all sent back: with 3 to go, that is when entries 0, 1
    // and 2 have stopped. The flag keeps a second return from starting while one is under way.
    for (size_t i = 0; i < allSpawnedShootingRangeObject.size(); ++i) {
      if (!allSpawnedShootingRangeObject[i]->stoped) break;
      if (int(i) >= curTarget - 1 && !returnObjectsCall) {
        returnObjectsCall = true;
        StartCoroutine(ReturnObjects());
      }
    }
  }
}

engine::Routine ShootingGalleryController::ReturnObjects() {
  returnObjectsCall = true;
  if (shootingGalleryIsActive && spawnPoint) {
    // Size and entry are read afresh on each pass because the list can change during the one-frame
    // wait. When the gallery closes and empties it, the loop ends by itself.
    for (size_t i = 0; i < allSpawnedShootingRangeObject.size(); ++i) {
      ShootingRangeObject* target = allSpawnedShootingRangeObject[i];
      if (target && !target->IsDestroyed()) {
        // Entries are set 2 units apart along z so they do not land on one another: the third
        // returns 4 units from the spawn point.
        target->transform->SetPosition(spawnPoint->Position() + Vector3{0, 0, 2.0f * float(i)});
        target->stoped = false;
      }
      co_await engine::NextFrame();
    }
  }
  returnObjectsCall = false;
}

void ShootingGalleryController::HitTarget() {
  --curTarget;
  RefreshUI();
  // winState lets only the first hit that reaches zero schedule Win, and it stops the clock so
  // that time cannot run out during the delay.
  if (curTarget <= 0 && !winState) {
    winState = true;
    Show(win_PS, true);
    Invoke("Win", kWinDelay);
  }
}

void ShootingGalleryController::Win() {
  // Raised before anything else because ReturnReward works from the current level: the window, the
  // saved debt and the later payment all have to see the same number.
  ++lvlShootingGallery;
  // Moves through sets 0 to 5 and back to 0, the range LoadPrefs accepts.
  lvlObjectSpawn = lvlObjectSpawn >= 5 ? 0 : lvlObjectSpawn + 1;
  CloseShootingGallery();
  OpenRewardWindow();
  // The level won and its reward owed: one commit, so a kill before the collect loses neither.
  {
    auto batch = prefs::Prefs::Batch();
    prefs::Prefs::SetFloat(kRewardOwedKey, ReturnReward());
    SavePrefs();
  }
  log::Info("gallery: won, now at level {}", lvlShootingGallery);
}

void ShootingGalleryController::CloseShootingGallery() {
  shootingGalleryIsActive = false;
  if (cam) {
    cam->fieldOfView = fovOutMode;
    cam->rect = camRectOutMode_;
    if (stageOutMode_) {
      cam->clearColor = stageOutMode_->top;
      cam->clearColorBottom = stageOutMode_->bottom;
      cam->glowColor = stageOutMode_->glow;
      // Emptied so that a close without an open before it leaves the camera's colours as they are.
      stageOutMode_.reset();
    }
  }
  if (returnCheckRoutine_) StopCoroutine(returnCheckRoutine_);
  returnCheckRoutine_ = {};
  // Nothing may come out of the conveyor once the player has left.
  if (spawnRoutine_) StopCoroutine(spawnRoutine_);
  spawnRoutine_ = {};
  for (engine::GameObject* obj : allObjectForToEnterTheMode) Show(obj, true);
  for (engine::GameObject* obj : allObjectForToExitTheMode) Show(obj, false);
  for (engine::GameObject* obj : allSpawnedObjects) engine::Destroy(obj);
  // What is still falling apart or in the air goes too, so the next visit starts clean.
  if (spawnPoint && spawnPoint->Parent())
    for (engine::Transform* child : spawnPoint->Parent()->Children()) {
      engine::GameObject* obj = child->gameObject;
      if (obj->GetComponent<ShootingRangeObject>() || obj->GetComponent<Projectile>() ||
          obj->GetComponent<Lifetime>())
        engine::Destroy(obj);
    }
  if (!allLocation.empty()) {
    if (curIdLocation >= 0 && curIdLocation < int(allLocation.size()))
      Show(allLocation[size_t(curIdLocation)], false);
    // Each departure, won or not, moves on to the next place. The old one has to be hidden first,
    // while the index still points at it.
    curIdLocation = curIdLocation + 1 >= int(allLocation.size()) ? 0 : curIdLocation + 1;
  }
  allSpawnedObjects.clear();
  allSpawnedShootingRangeObject.clear();
  if (curAnimator) curAnimator->Play("idle");
  if (curGunData) Show(curGunData->gameObject, false);
  CloseFailWindow();
  ClearBulletHoles();
  if (tutorPanel) tutorPanel->SetActive(false);
  stateRevive = false;
  tutorActive = false;
}

// --- reward

float ShootingGalleryController::ReturnReward() const {
  // Winning level 1 raises the level to 2, so the reward is 200 to the power 1.7, about 8,161.
  const int product = lvlShootingGallery * 100;
  return std::pow(float(product), 1.7f);
}

void ShootingGalleryController::OpenRewardWindow() {
  rewardOnOffer_ = true;
  ShowWindow(level_complete, true);
  SetText(reward_label, localization::LocalizationController::GetTranslate("gallery_you_earned") +
                            " \n <color=#3E5E69>" + UiController::FormattingNum(ReturnReward()) +
                            "</color>");
  SetText(lvl_label, std::to_string(lvlShootingGallery));
}

void ShootingGalleryController::CloseRewardWindow() {
  ShowWindow(level_complete, false);
}

void ShootingGalleryController::GetReward(float kof) {
  if (!rewardOnOffer_) return;
  // Cleared before paying, so a second press, or a video reward that arrives after the plain one
  // was collected, adds nothing.
  rewardOnOffer_ = false;
  const float amount = ReturnReward() * kof;
  {
    auto batch = prefs::Prefs::Batch();
    prefs::Prefs::DeleteKey(kRewardOwedKey);
    core::GameController::AddMoney(double(amount));
  }
  device::SoundController::PlaySoundReward();
  CloseRewardWindow();
}

namespace {
// Both video buttons: the reward type and a video when one is ready, else the shared window.
void AskForVideo(services::typeAdsReward reward) {
  services::AdsController* ads = services::AdsController::Instance();
  if (!ads) return;
  if (ads->CanWatchVideo()) {
    // Set before the video starts so the reward is known by the time it is earned. Nothing is paid
    // here: the handler subscribed in OnCreate does that.
    services::AdsController::State().curAdsType = reward;
    ads->ShowVideoReward();
  } else {
    ads->ShowNoInternetWindow();
  }
}
}  // namespace

void ShootingGalleryController::GetRewardWithAds() {
  AskForVideo(services::typeAdsReward::ShootingGalleryX4);
}

// --- revive

void ShootingGalleryController::OpenReviveWindow() {
  // While this is set, TickClock runs the decision countdown in place of the level's clock, and at
  // zero it calls ExitReviveWindow.
  stateRevive = true;
  reviveCurTime = reviveMaxTime;
  SetText(reviveTimer_label, std::to_string(int(std::ceil(reviveCurTime))));
  ShowWindow(revive_panel, true);
}

void ShootingGalleryController::CloseReviveWindow() {
  ShowWindow(revive_panel, false);
}

void ShootingGalleryController::ExitReviveWindow() {
  stateRevive = false;
  OpenFailWindow();
  CloseReviveWindow();
}

void ShootingGalleryController::OpenFailWindow() {
  // Hiding the window later does not clear this; InitSpawn does, so the clock stays still until a
  // new level starts.
  levelOver_ = true;
  ShowWindow(fail_panel, true);
}

void ShootingGalleryController::CloseFailWindow() {
  ShowWindow(fail_panel, false);
}

void ShootingGalleryController::GetReviveRewardWithGems() {
  // Too few gems opens the purchase window and leaves the revive offer standing, with its
  // countdown still to run.
  if (core::Game().wallet.curGems < kReviveGems) {
    if (services::AdsController::Instance())
      services::AdsController::Instance()->OpenBuyMoreWindow();
    return;
  }
  core::GameController::SubtractGems(kReviveGems);
  AddSec();
}

void ShootingGalleryController::GetReviveRewardWithAds() {
  AskForVideo(services::typeAdsReward::ShootingGalleryRevive);
}

void ShootingGalleryController::AddSec() {
  CloseReviveWindow();
  // Replaces the time left, with the targets hit so far kept. revivedThisLevel_ stays set, so
  // running out again leads straight to the fail window.
  curTime = kReviveSeconds;
  stateRevive = false;
  nextRedLine_ = kRedLineFrom;
  RefreshUI();
}

// --- display

std::string ShootingGalleryController::FormatTime(float time) {
  // Rounding to milliseconds first lets 19.9999 count as 20 s, where plain truncation would show
  // 19.
  const int64_t ms = std::llround(double(std::max(0.0f, time)) * 1000.0);
  const int64_t seconds = ms / 1000;
  // 75 s gives 01:15. There is no hour field, so the minutes start again from 00 after an hour.
  return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void ShootingGalleryController::RefreshUI() {
  SizeBar(bullets_cur, curBullets);
  SetText(curCountBullets_label, Plain(curBullets));
  SetText(timer_label, FormatTime(Shown(curTime)));
  SetText(lvlShootingGallery_label,
          localization::LocalizationController::GetTranslate("gallery_lvl") + " " +
              std::to_string(lvlShootingGallery));
  SetText(curTarget_label, localization::LocalizationController::GetTranslate("gallery_target") +
                               fmt::format(" <size={}>", kTargetCountSize) +
                               std::to_string(curTarget) + "</size>");
}

void ShootingGalleryController::onEffect() {
  for (ui::Image* line : allRedLine) {
    if (!line) continue;
    // Beats come a second apart but a fade lasts 1.3 s, so the last one is still running and would
    // pull against the new one.
    tween::Kill(line->gameObject);
    // The lines are plain fills of their own red, not a red picture under a tint: full strength
    // of that red is what a white tint gives a red picture.
    const engine::Color full{line->color.r, line->color.g, line->color.b, 1};
    line->color = full;
    tween::ColorTo(
        line->gameObject, [line] { return line->color; },
        [line](engine::Color c) { line->color = c; }, engine::Color{full.r, full.g, full.b, 0},
        1.3f);
  }
  if (timerEnd_label) {
    // A beat of the timer: it swells and settles back to its size over the same 1.3 s.
    timerEnd_label->transform->SetLocalScale(Vector3::One() * 1.4f);
    tween::Scale(timerEnd_label->transform, 1.0f, 1.3f);
  }
}

void ShootingGalleryController::SavePrefs() {
  prefs::Prefs::SetInt(kLevelKey, lvlShootingGallery);
  prefs::Prefs::SetInt(kSetKey, lvlObjectSpawn);
  prefs::Prefs::SaveOrRetryLater();
}

void ShootingGalleryController::LoadPrefs() {
  // Levels start at 1; a stored zero or negative value is raised to that.
  lvlShootingGallery = std::max(1, prefs::Prefs::GetInt(kLevelKey, 1));
  const int set = prefs::Prefs::GetInt(kSetKey, 0);
  // A hand-edited or damaged value would index past the six sets.
  lvlObjectSpawn = set >= 0 && set <= 5 ? set : 0;
}

void ShootingGalleryController::ShowWindow(engine::GameObject* window, bool show) {
  if (!window) return;
  // A window closed and reopened within the animation time would otherwise have two tweens pulling
  // its scale in opposite directions. A hidden window stays active at scale zero.
  tween::Kill(window->transform);
  if (show) window->SetActive(true);
  tween::Scale(window->transform, show ? 1.0f : 0.0f, kWindowSeconds);
}

// --- the clock

void ShootingGalleryController::Tick() {
  if (!shootingGalleryIsActive) return;
  // Outside the clock's own checks, so the marker still follows the pointer while time stands
  // still.
  FollowPointer();
  TickClock(engine::Time::DeltaTime());
}

void ShootingGalleryController::TickClock(float dt) {
  // The level's time runs from the frame after it started, so it opens on its full time.
  if (!tutorActive || winState || levelOver_ || !curGunData ||
      engine::Time::FrameCount() == levelStartFrame_)
    return;
  // The player cannot shoot, nor choose, while a video covers the screen: a revive video must
  // not run out the clock it was watched to buy.
  if (sdk::Ads::IsShowing()) return;
  if (stateRevive) {
    reviveCurTime -= dt;
    SetText(reviveTimer_label, std::to_string(int(std::ceil(std::max(0.0f, reviveCurTime)))));
    if (reviveCurTime <= 0) ExitReviveWindow();
    return;
  }
  // Time already at zero has been dealt with; going on would open the revive or fail window again
  // on each frame.
  if (curTime <= 0) return;
  curTime = std::max(0.0f, curTime - dt);
  // Starting from 5, this beats as the clock passes 5, 4, 3, 2 and 1, then stops at 0. One tick
  // gives at most one beat, so after a long frame the missed ones follow on the next ticks.
  if (curTime <= nextRedLine_ && nextRedLine_ > 0) {
    onEffect();
    nextRedLine_ -= 1;
  }
  SetText(timer_label, FormatTime(Shown(curTime)));
  if (curTime > 0 || curTarget <= 0) return;
  // The first time the clock runs out in a level brings the revive offer, the second ends it.
  if (!revivedThisLevel_) {
    revivedThisLevel_ = true;
    OpenReviveWindow();
  } else {
    OpenFailWindow();
  }
}

}  // namespace vk::gallery
