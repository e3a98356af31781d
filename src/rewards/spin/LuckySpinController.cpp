#include "rewards/spin/LuckySpinController.h"

#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "services/AdsController.h"

namespace vk::rewards {

namespace {

using core::UiController;
using localization::LocalizationController;
using services::AdsController;
using services::typeAdsReward;

constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideOut = 1500;
constexpr float kCounterSeconds = 0.7f;
constexpr engine::Color kBackdrop{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 180 / 255.0f};
// The rare spin sector stands once in this many draws after the generous turns.
constexpr int kRareDraws = 100000;

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void SetText(ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

std::string YouWon(int number, const std::string& words) {
  return LocalizationController::GetTranslate("you_won") + "\n " + std::to_string(number) + " " +
         words;
}

}  // namespace

void LuckySpinController::OnCreate() {
  Instance() = this;
  // The videos of a turn without spins and of a doubled prize pay here; only the wheel in use
  // pays, since while a scene is loaded again the old one is still there.
  videoRewards_.Subscribe([this](typeAdsReward type) {
    if (Instance() != this) return;
    if (type == typeAdsReward::Spin) StartSpin();
    if (type == typeAdsReward::X2_Reward_LuckySpin) {
      State().kofReward = 2;
      GiveAwardByAngle();
    }
  });
  hiddenToken_ = sdk::Ads::OnRewardedAdHidden.Add([this](const std::string&) {
    if (prizeOnOffer_ && !_isStarted) SetShown(x2RewardPanel, true);
  });
}

void LuckySpinController::OnDestroy() {
  sdk::Ads::OnRewardedAdHidden.Remove(hiddenToken_);
  videoRewards_.Unsubscribe();
  if (Instance() != this) return;
  Instance() = nullptr;
}

void LuckySpinController::OnFirstFrame() {
  State().howSpin = prefs::Prefs::GetInt(kHowSpinKey, 1);
  State().countTurned = prefs::Prefs::GetInt(kCountTurnedKey, 0);
  if (spinGO) startAngle = spinGO->LocalEulerAngles();
  RefreshInfo();
  StartCoroutine(CounterLoop());
  if (prefs::Prefs::HasKey(kPrizeOwedKey)) {
    // The last run ended while the wheel turned or its prize was on offer: the plain prize,
    // without the wheel's windows (a time travel shows its own).
    const int resting = prefs::Prefs::GetInt(kPrizeOwedKey, 0);
    log::Info("lucky spin: granting the prize at {} owed from the last run", resting);
    GrantPrize(resting, 1);
    RefreshInfo();
  }
}

engine::Routine LuckySpinController::CounterLoop() {
  for (;;) {
    if (counterSpin_text) {
      if (State().howSpin > 0) counterSpin_text->SetText(std::to_string(State().howSpin));
      if (engine::Transform* badge = counterSpin_text->transform->Parent())
        badge->gameObject->SetActive(State().howSpin > 0);
    }
    co_await engine::Wait(kCounterSeconds);
  }
}

void LuckySpinController::RefreshInfo() {
  const bool free = State().howSpin <= 0;
  SetText(spin_bt_text, free ? LocalizationController::GetTranslate("free")
                             : std::to_string(State().howSpin) + " " +
                                   LocalizationController::GetTranslate("spin"));
  SetShown(spin_diamonds_bt, free);
  SetShown(AdIcon, free);
}

void LuckySpinController::OpenWinow() {
  if (window_main) window_main->transform->SetLocalScale({1, 1, 1});
  ui::SetDismissed(window_main, false);
  if (black_bg) {
    black_bg->SetEnabled(true);
    black_bg->color = {kBackdrop.r, kBackdrop.g, kBackdrop.b, 0};
    ui::Image* bg = black_bg;
    tween::ColorTo(
        bg->gameObject, [bg] { return bg->color; }, [bg](engine::Color c) { bg->color = c; },
        kBackdrop, kSlideSeconds);
  }
  if (window_main_rt) {
    window_main_rt->SetLocalPosition({-kSlideOut, 0, 0});
    tween::AnchorPos(window_main_rt, {0, 0}, kSlideSeconds);
  }
  RefreshInfo();
  // A turn still going, or a prize left on offer, when the window was closed: the buttons come
  // back with the grant, as another turn would draw over the prize.
  if (_isStarted || prizeOnOffer_) SetButtonsShown(false);
  if (core::Game().tutorial.curStepTutor == 7) {
    core::Game().tutorial.curStepTutor = 8;
    UiController::NextTutorialStep();
  }
}

void LuckySpinController::CloseWindow() {
  // It slides away at full scale: from the first frame of the slide it takes no touch.
  ui::SetDismissed(window_main, true);
  if (black_bg) {
    black_bg->SetEnabled(false);
    ui::Image* bg = black_bg;
    tween::ColorTo(
        bg->gameObject, [bg] { return bg->color; }, [bg](engine::Color c) { bg->color = c; },
        {kBackdrop.r, kBackdrop.g, kBackdrop.b, 0}, kSlideSeconds);
  }
  if (window_main_rt) tween::AnchorPos(window_main_rt, {kSlideOut, 0}, kSlideSeconds);
  if (core::Game().tutorial.curStepTutor == 8) {
    core::Game().tutorial.curStepTutor = 7;
    UiController::NextTutorialStep();
  }
  SetButtonsShown(true);
}

void LuckySpinController::SetButtonsShown(bool shown) {
  SetShown(spin_bt, shown);
  SetShown(spin_diamonds_bt, shown);
}

void LuckySpinController::TurnWheel() {
  if (_isStarted) return;
  if (State().howSpin <= 0) {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    if (ads->CanWatchVideo()) {
      AdsController::State().curAdsType = typeAdsReward::Spin;
      ads->ShowVideoReward();
    } else {
      ads->ShowNoInternetWindow();
    }
    return;
  }
  {
    // The spin used and the prize it will stop on: one commit.
    auto batch = prefs::Prefs::Batch();
    State().howSpin -= 1;
    State().countTurned += 1;
    SavePrefs();
    StartSpin();
  }
  log::Info("lucky spin: turn {} begins", State().countTurned);
  if (core::Game().tutorial.curStepTutor == 8 && core::Game().tutorial.tutorHand) {
    core::Game().tutorial.curStepTutor += 1;
    core::Game().tutorial.tutorHand->gameObject->SetActive(false);
    UiController::NextTutorialStep();
  }
}

void LuckySpinController::GetSpinWithGems() {
  if (_isStarted) return;
  if (core::Game().wallet.curGems < kSpinGemPrice) {
    if (AdsController::Instance()) AdsController::Instance()->OpenBuyMoreWindow();
    CloseWindow();
    return;
  }
  // The gems, the spin they buy and its use at once: one commit.
  auto batch = prefs::Prefs::Batch();
  core::GameController::SubtractGems(kSpinGemPrice);
  State().howSpin += 1;
  TurnWheel();
}

float LuckySpinController::DrawSector() {
  engine::Random& random = gameObject->GetEngine().random;
  return _sectorsAngles[static_cast<size_t>(random.Range(0, 12))];
}

void LuckySpinController::StartSpin() {
  _currentLerpRotationTime = 0;
  float v = DrawSector();
  const int resting = RestingAngle(FinalAngleFor(v));
  log::Info("randomFinalAngle_{}", resting);
  if (resting == -60) {
    // The spin sector pays a spin back: early on it never stands, later almost never.
    if (State().countTurned <= kGenerousTurns) {
      v = DrawSector();
    } else if (gameObject->GetEngine().random.Range(0, kRareDraws) != 1) {
      v = DrawSector();
    }
  }
  _finalAngle = FinalAngleFor(v);
  _isStarted = true;
  SetButtonsShown(false);
  prefs::Prefs::SetInt(kPrizeOwedKey, RestingAngle(_finalAngle));
  prefs::Prefs::SaveOrRetryLater();
}

void LuckySpinController::FixedTick() {
  if (!_isStarted) return;
  _currentLerpRotationTime += engine::Time::FixedDeltaTime();
  if (_currentLerpRotationTime > kTurnSeconds) {
    _currentLerpRotationTime = kTurnSeconds;
    _isStarted = false;
    _startAngle = static_cast<float>(RestingAngle(_finalAngle));
    OpenYouWinPanel();
  }
  // At the end s is 1, so the wheel comes to rest exactly at _finalAngle.
  const float s = Smootherstep(_currentLerpRotationTime / kTurnSeconds);
  if (spinGO)
    spinGO->SetLocalEulerAngles(
        {startAngle.x, startAngle.y, _startAngle + (_finalAngle - _startAngle) * s});
}

void LuckySpinController::OpenYouWinPanel() {
  SetShown(x2RewardPanel, true);
  prizeOnOffer_ = true;
  const std::optional<SpinPrize> prize = PrizeAt(static_cast<int>(_startAngle));
  if (!prize) return;
  valueRewardForLabel = static_cast<float>(prize->amount);
  tempReward = PrizeWords(prize->kind);
  if (icoLink) {
    switch (prize->kind) {
      case SpinPrizeKind::Gems:
        icoLink->sprite = icoForDiamonds;
        break;
      case SpinPrizeKind::Spins:
        icoLink->sprite = icoForFreeSpin;
        break;
      case SpinPrizeKind::BoostSeconds:
        icoLink->sprite = icoForX2Speed;
        break;
      case SpinPrizeKind::TimeTravel:
        icoLink->sprite = icoForTimeTravel;
        break;
    }
  }
  SetText(luckySpin_youwin_Text, tempReward);
  SetText(howMuchlabel, YouWon(prize->amount, tempReward));
}

void LuckySpinController::GetReward() {
  SetShown(x2RewardPanel, false);
  GiveAwardByAngle();
}

void LuckySpinController::GetRewardX2() {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  if (!ads->CanWatchVideo()) {
    ads->ShowNoInternetWindow();
    return;
  }
  AdsController::State().curAdsType = typeAdsReward::X2_Reward_LuckySpin;
  ads->ShowVideoReward();
  SetShown(x2RewardPanel, false);
}

void LuckySpinController::GiveAwardByAngle() {
  // One grant per turn: a second take, or a doubling video that arrives after the prize was
  // taken, pays nothing.
  if (!prizeOnOffer_) {
    State().kofReward = 1;
    return;
  }
  const int resting = static_cast<int>(_startAngle);
  prizeOnOffer_ = false;
  SetShown(x2RewardPanel, false);
  const int shown = GrantPrize(resting, State().kofReward);
  log::Info("{}", resting);
  RefreshInfo();
  CloseWindow();
  // A plain take was just read and confirmed on the prize panel: asking again would be a second
  // "You won" for one prize. Only a doubled prize, which arrives after the video, says what it
  // came to.
  if (State().kofReward > 1) {
    SetShown(luckySpin_youwin_Panel, true);
    SetText(luckySpin_youwin_Text, YouWon(shown, tempReward));
  }
  State().kofReward = 1;
}

int LuckySpinController::GrantPrize(int resting, int factor) {
  const std::optional<SpinPrize> prize = PrizeAt(resting);
  // Whatever the prize is, it is in the store when this returns, and owed no more.
  auto batch = prefs::Prefs::Batch();
  prefs::Prefs::DeleteKey(kPrizeOwedKey);
  int shown = 0;
  if (prize) {
    shown = prize->amount * factor;
    switch (prize->kind) {
      case SpinPrizeKind::Gems:
        core::GameController::AddGems(shown);
        break;
      case SpinPrizeKind::Spins:
        State().howSpin += factor;
        SaveSpins();
        break;
      case SpinPrizeKind::BoostSeconds:
        AdsController::AddBoostSeconds(static_cast<float>(shown));
        break;
      case SpinPrizeKind::TimeTravel:
        if (AdsController::Instance())
          AdsController::Instance()->OpenTimeTravelWithoutAds(static_cast<float>(shown));
        break;
    }
  }
  // Saved as the batch ends, with the deletion of what was owed.
  prefs::Prefs::SaveOrRetryLater();
  return shown;
}

void LuckySpinController::CloseYouWinPanel() {
  SetShown(luckySpin_youwin_Panel, false);
}

void LuckySpinController::SavePrefs() {
  SaveSpins();
}

void LuckySpinController::AddSpins(int spins) {
  State().howSpin += spins;
  SaveSpins();
}

void LuckySpinController::SaveSpins() {
  prefs::Prefs::SetInt(kHowSpinKey, State().howSpin);
  prefs::Prefs::SetInt(kCountTurnedKey, State().countTurned);
  prefs::Prefs::SaveOrRetryLater();
}

// Spins won on the wheel, bought in the gem shop or given by the calendar are held in memory;
// without these saves a player who leaves before the next turn would lose them.
void LuckySpinController::OnAppPause(bool paused) {
  if (paused) SavePrefs();
}

void LuckySpinController::OnAppFocus(bool hasFocus) {
  if (!hasFocus) SavePrefs();
}

void LuckySpinController::OnAppQuit() {
  // The spin was paid for when the wheel began to turn: leaving mid-turn, or with the prize on
  // offer, takes the plain prize the wheel stops (or stopped) on.
  if (_isStarted) {
    _isStarted = false;
    _startAngle = static_cast<float>(RestingAngle(_finalAngle));
    prizeOnOffer_ = true;
  }
  if (prizeOnOffer_) {
    State().kofReward = 1;
    GiveAwardByAngle();
    // A time travel won is paid here too, whichever of the two hears the quit first.
    if (AdsController::Instance()) AdsController::Instance()->SettleTimeTravel();
  }
  SavePrefs();
}

}  // namespace vk::rewards
