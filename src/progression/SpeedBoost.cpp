/*
 * Drains the boost's reservoir each frame and refills it from a video or for gems, through a
 * window that these methods open and close. Both refills add kSpeedBoostSeconds to curTimeX2Speed,
 * and UpdateBoosts holds x2_speed at 1 while any of it is left. UpdateBoosts also times the
 * animation that StartTimeTrevelAnimation begins, then opens the window that GetAward later hides.
 */
#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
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
  if (animState) timeAnim += dt;
  // Passing the limit clears both the flag and the timer, so this block runs once per travel and
  // the next travel counts from zero.
  if (timeAnim > kTimeTrevelAnimSeconds) {
    if (timeTrevel_window_anim) timeTrevel_window_anim->SetActive(false);
    animState = false;
    timeAnim = 0;
    if (timeTrevel_window_get) {
      timeTrevel_window_get->transform->SetAsLastSibling();
      timeTrevel_window_get->SetActive(true);
    }
    if (timeTrevel_window_get_text)
      timeTrevel_window_get_text->SetText(
          localization::LocalizationController::GetTranslate("you_time_traveled"));
    // The same product that GetAward pays: 600 seconds at an income of 5 show 3000.
    if (timeTrevel_window_howMuch_get_text)
      timeTrevel_window_howMuch_get_text->SetText(core::UiController::FormattingNum(
          tempSecTimeTrevel * static_cast<double>(core::GameController::curMoneyInSecond)));
  }
  if (curTimeX2Speed > 0) {
    // The last step can end just below zero: 0.010 left and a dt of 0.016 give -0.006. That frame
    // still counts as boosted, and the next one switches the boost off.
    curTimeX2Speed -= dt;
    if (sliderSpeed) sliderSpeed->SetFillAmount(curTimeX2Speed / maxTimeX2Speed);
    core::UiController::x2_speed = 1;
    return;
  }
  // The slider keeps its last fill.
  core::UiController::x2_speed = 0;
}

void AdsController::OpenSpeedBoost_window() {
  // Backdrop first, window second: each in turn becomes the last sibling, so the window ends up in
  // front.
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
    // Ends a fade left over from a recent close, which would otherwise write the same color as the
    // new one.
    tween::Kill(image->gameObject);
    tween::Fade(
        image->gameObject, [image] { return image->color; },
        [image](engine::Color c) { image->color = c; }, kBackdropAlpha, kBackdropFadeSeconds);
  }
  if (sliderSpeed) sliderSpeed->SetFillAmount(curTimeX2Speed / maxTimeX2Speed);
  // With a maximum of 3600, for example, the button shows only below 3540 seconds.
  if (speedBoost_Button)
    speedBoost_Button->SetActive(curTimeX2Speed < maxTimeX2Speed - kTakeButtonMargin);
  if (core::UiController::curStepTutor == kTutorialOpenStep) {
    core::UiController::curStepTutor = kTutorialGemStep;
    core::UiController::NextStepTutur();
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
  // Adds to what is left instead of restarting the count, so 100 remaining seconds are kept on top
  // of the new ones.
  curTimeX2Speed += kSpeedBoostSeconds;
}

void AdsController::GetSpeedBoostWithGems() {
  // The tutorial moves on whether or not the gems suffice.
  if (core::UiController::curStepTutor == kTutorialGemStep && core::UiController::tutorHand) {
    core::UiController::curStepTutor = kTutorialAfterGemStep;
    core::UiController::tutorHand->gameObject->SetActive(false);
    core::UiController::NextStepTutur();
  }
  if (core::GameController::curGems < kSpeedBoostGems) {
    OpenBuyMoreWindow();
    return;
  }
  core::GameController::SubstructGems(kSpeedBoostGems);
  CloseSpeedBoost_window();
  curTimeX2Speed += kSpeedBoostSeconds;
}

}  // namespace vk::services
