/*
 * Drains, tops up and persists the boost seconds, and advances the time travel animation in the
 * same update. curTimeX2Speed is the live count, while storedBoostSecond_ remembers the rounded-up
 * second last written, so draining writes prefs only when that second changes. LoadBoosts sets
 * both; the video and gem paths add time through AddBoostSeconds, which saves at once. Pause,
 * focus loss and quit save too.
 */
#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

// The speed boost: a reservoir of seconds during which the earning tick pays one extra base
// income. The ad controller hosts it; these are its operations.
namespace vk::services {

namespace {
constexpr float kWindowTweenSeconds = 0.3f;
constexpr float kBackdropFadeSeconds = 0.5f;
constexpr float kBackdropAlpha = 0.8f;
// The take buttons hide while less than this is missing from a full slider.
constexpr float kTakeButtonMargin = 60;
constexpr int kTutorialOpenStep = 3;
constexpr int kTutorialGemStep = 4;
constexpr int kTutorialAfterGemStep = 7;

void SetBackdropAlpha(ui::Image* image, float alpha) {
  if (!image) return;
  engine::Color c = image->color;
  c.a = alpha;
  image->color = c;
}
}  // namespace

void AdsController::UpdateBoosts(float dt) {
  // The clock runs only while animState is set, and both are reset once it passes
  // kTimeTravelAnimSeconds, so the result window opens once per travel. The sum shown is a
  // preview, 36000 for 3600 seconds at 10 a second; GetAward multiplies again by the income at
  // collect time.
  if (animState) timeAnim += dt;
  if (timeAnim > kTimeTravelAnimSeconds) {
    if (timeTravel_window_anim) timeTravel_window_anim->SetActive(false);
    animState = false;
    timeAnim = 0;
    if (timeTravel_window_get) {
      timeTravel_window_get->transform->SetAsLastSibling();
      timeTravel_window_get->SetActive(true);
    }
    if (timeTravel_window_get_text)
      timeTravel_window_get_text->SetText(
          localization::LocalizationController::GetTranslate("you_time_traveled"));
    if (timeTravel_window_howMuch_get_text)
      timeTravel_window_howMuch_get_text->SetText(core::UiController::FormattingNum(
          tempSecTimeTravel * static_cast<double>(core::Game().wallet.curMoneyInSecond)));
  }
  if (State().curTimeX2Speed > 0) {
    // The frame that crosses zero still counts as boosted: 0.01 left less a dt of 0.02 gives
    // -0.01, x2_speed stays 1 and a zero is stored. The next frame skips this branch and clears
    // x2_speed.
    State().curTimeX2Speed -= dt;
    if (sliderSpeed) sliderSpeed->SetFillAmount(State().curTimeX2Speed / maxTimeX2Speed);
    core::Game().economy.x2_speed = 1;
    // Written as it drains, once a second, and committed with the wallet's next save: a kill
    // then gives back at most the last second.
    if (static_cast<int>(std::ceil(std::max(0.0f, State().curTimeX2Speed))) !=
        State().storedBoostSecond_)
      StoreBoostSeconds();
    return;
  }
  // The slider keeps its last fill.
  core::Game().economy.x2_speed = 0;
  if (State().storedBoostSecond_ != 0) StoreBoostSeconds();
}

void AdsController::StoreBoostSeconds() {
  // The clamp keeps the overshoot of the last frame out of prefs. With 12.3 seconds left, 12.3 is
  // written and 13 remembered, so the next write while draining comes at 12 or below.
  const float left = std::max(0.0f, State().curTimeX2Speed);
  prefs::Prefs::SetFloat(kBoostSecondsKey, left);
  State().storedBoostSecond_ = static_cast<int>(std::ceil(left));
}

void AdsController::AddBoostSeconds(float seconds) {
  // New seconds stack on what is left, and the sum is not capped here.
  State().curTimeX2Speed += seconds;
  StoreBoostSeconds();
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::LoadBoosts() {
  const float stored = prefs::Prefs::GetFloat(kBoostSecondsKey, 0);
  // A negative or NaN value fails the comparison and loads as 0. This has to run before
  // OnFirstFrame, which pays out owedTimeTravel_.
  State().curTimeX2Speed = stored > 0 ? stored : 0;
  State().storedBoostSecond_ = static_cast<int>(std::ceil(State().curTimeX2Speed));
  const float owed = prefs::Prefs::GetFloat(kTimeTravelOwedKey, 0);
  owedTimeTravel_ = owed > 0 ? owed : 0;
}

void AdsController::OnAppPause(bool paused) {
  if (!paused) return;
  // Stored even if the whole second has not changed, so the fraction drained since the last write
  // is kept as well.
  StoreBoostSeconds();
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::OnAppFocus(bool hasFocus) {
  if (hasFocus) return;
  StoreBoostSeconds();
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::OnAppQuit() {
  StoreBoostSeconds();
  // Settled before the final save, so that save follows the payout.
  SettleTimeTravel();
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::OpenSpeedBoost_window() {
  // The backdrop is raised first and the window after it, which leaves the window on top.
  if (speed_x2_black_screen) speed_x2_black_screen->transform->SetAsLastSibling();
  if (speedBoost_window) {
    speedBoost_window->transform->SetAsLastSibling();
    speedBoost_window->transform->SetLocalScale({0, 0, 0});
    tween::Scale(speedBoost_window->transform, 1.0f, kWindowTweenSeconds);
  }
  if (speed_x2_black_screen) {
    ui::Image* image = speed_x2_black_screen;
    image->SetEnabled(true);
    SetBackdropAlpha(image, 0);
    // A fade still running from a recent close would pull the alpha back down, so it is stopped
    // first. The new tween holds a raw pointer to the image, which must outlive it.
    tween::Kill(image->gameObject);
    tween::Fade(
        image->gameObject, [image] { return image->color; },
        [image](engine::Color c) { image->color = c; }, kBackdropAlpha, kBackdropFadeSeconds);
  }
  if (sliderSpeed) sliderSpeed->SetFillAmount(State().curTimeX2Speed / maxTimeX2Speed);
  // With a maximum of 7200, for example, the button shows below 7140 seconds.
  if (speedBoost_Button)
    speedBoost_Button->SetActive(State().curTimeX2Speed < maxTimeX2Speed - kTakeButtonMargin);
  // Moves the tutorial on to the step that GetSpeedBoostWithGems waits for.
  if (core::Game().tutorial.curStepTutor == kTutorialOpenStep) {
    core::Game().tutorial.curStepTutor = kTutorialGemStep;
    core::UiController::NextTutorialStep();
  }
}

void AdsController::CloseSpeedBoost_window() {
  if (speedBoost_window) tween::Scale(speedBoost_window->transform, 0.0f, kWindowTweenSeconds);
  if (speed_x2_black_screen) {
    ui::Image* image = speed_x2_black_screen;
    // Disabled at once, so the backdrop stops taking taps while it fades.
    image->SetEnabled(false);
    tween::Kill(image->gameObject);
    tween::Fade(
        image->gameObject, [image] { return image->color; },
        [image](engine::Color c) { image->color = c; }, 0.0f, kBackdropFadeSeconds);
  }
}

void AdsController::GetSpeedBoost() {
  ShowTestedVideo(typeAdsReward::X2_Speed);
}

void AdsController::AddSpeedBoostFromVideo() {
  CloseSpeedBoost_window();
  AddBoostSeconds(kSpeedBoostSeconds);
}

void AdsController::GetSpeedBoostWithGems() {
  // The tutorial moves on whether or not the gems suffice.
  if (core::Game().tutorial.curStepTutor == kTutorialGemStep && core::Game().tutorial.tutorHand) {
    core::Game().tutorial.curStepTutor = kTutorialAfterGemStep;
    core::Game().tutorial.tutorHand->gameObject->SetActive(false);
    core::UiController::NextTutorialStep();
  }
  // Checked before the batch opens, so too few gems change neither the wallet nor the boost.
  if (core::Game().wallet.curGems < kSpeedBoostGems) {
    OpenBuyMoreWindow();
    return;
  }
  {
    // The gems and the seconds they buy: one commit.
    auto batch = prefs::Prefs::Batch();
    core::GameController::SubtractGems(kSpeedBoostGems);
    AddBoostSeconds(kSpeedBoostSeconds);
  }
  CloseSpeedBoost_window();
}

}  // namespace vk::services
