#include "rewards/prompts/Prompts.h"

#include "core/GameController.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Device.h"
#include "rewards/gallery/ShootingGalleryController.h"

namespace vk::rewards {

namespace {

using prefs::Prefs;

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// The gallery's choice of gun, its level and its windows cover the main screen; a prompt opened
// meanwhile would stack under them, or over a level in play. The windows open by their scale,
// and a won level's window stays after the level itself has closed.
bool GalleryOpen() {
  const auto* gallery = gallery::ShootingGalleryController::Instance();
  if (!gallery) return false;
  if (gallery->shootingGalleryIsActive) return true;
  for (const engine::GameObject* window : {gallery->choiceGunPanel, gallery->level_complete,
                                           gallery->revive_panel, gallery->fail_panel})
    if (window && window->ActiveInHierarchy() && window->transform->LocalScale().x > 0) return true;
  return false;
}

}  // namespace

void TimedPrompt::OnFirstFrame() {
  count_ = Prefs::GetInt(countKey_, 0);
  if (count_ <= 1 && !storePage.empty()) StartCoroutine(Loop());
}

engine::Routine TimedPrompt::Loop() {
  for (;;) {
    co_await engine::WaitRealtime(1.0f);
    timer += 1;
    // Play time still counts; the prompt waits for the first second after the gallery.
    if (GalleryOpen()) continue;
    if (count_ <= 0 && timer > times_.first) OpenWindow();
    if (count_ == 1 && timer > times_.second) OpenWindow();
  }
}

void TimedPrompt::OpenWindow() {
  if (storePage.empty()) return;
  SetShown(Panel(), true);
  count_ += 1;
  Prefs::SetInt(countKey_, count_);
  Prefs::SaveOrRetryLater();
}

void TimedPrompt::CloseWindow() {
  SetShown(Panel(), false);
}

ShareController::ShareController() : TimedPrompt(kCountKey, kShareTimes) {
  RegisterInvokable("GetReward", [this] { GetReward(); });
}

void ShareController::OnFirstFrame() {
  if (storePage.empty() || Prefs::GetInt(kIsShareKey, 0) == 1) SetShown(shareBt, false);
  TimedPrompt::OnFirstFrame();
}

void ShareController::Share() {
  Enough();
  CloseWindow();
  if (storePage.empty()) return;
  shareIsOpen = true;
  sdk::Device::ShareText(std::string(kShareText) + storePage);
}

void ShareController::OnAppFocus(bool hasFocus) {
  if (!hasFocus || !shareIsOpen || Prefs::GetInt(kIsShareKey, 0) == 1) return;
  // Two returns within the delay would otherwise pay twice.
  if (IsInvoking("GetReward")) return;
  Invoke("GetReward", kRewardDelay);
}

void ShareController::GetReward() {
  if (Prefs::GetInt(kIsShareKey, 0) == 1) return;
  // The gems and the mark that they were given: one commit, so they are given once.
  auto batch = Prefs::Batch();
  core::GameController::AddGems(kRewardGems);
  SetShown(panelShareDone, true);
  SetShown(shareBt, false);
  Prefs::SetInt(kIsShareKey, 1);
  Prefs::SaveOrRetryLater();
}

void ShareController::CloseShareDonePanel() {
  SetShown(panelShareDone, false);
}

void RateUsController::SetRate() {
  if (!storePage.empty()) sdk::Device::OpenUrl(storePage);
  Enough();
  CloseWindow();
}

}  // namespace vk::rewards
