#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameController.h"
#include "core/Notation.h"
#include "core/UiController.h"
#include "device/QualitySettingController.h"
#include "device/SettingsController.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "platform/culture/Culture.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "rewards/prompts/Prompts.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"
#include "services/GDPR.h"
#include "services/GEO.h"

// Prestige: a point for every minute of play, turned into a lasting income multiplier by a reset
// that starts the game over with the first gun.
namespace vk::core {

using localization::LocalizationController;
using prefs::Prefs;

namespace {

constexpr const char* kPrestigeTimeKey = "PrestigeTime";
constexpr float kWindowTweenSeconds = 0.3f;

void SetText(ui::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Multipliers read with a point whatever the device's decimal separator.
std::string WithPoints(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

std::string Plain(float value) {
  return culture::FormatGeneral(value, culture::Current());
}

void HideWindow(engine::GameObject* window) {
  if (window) tween::Scale(window->transform, 0.0f, kWindowTweenSeconds);
}

// What a prestige leaves alone: the player's settings and answers (a player asked for consent
// once is not asked again, a language is not lost), the prompts already seen or rewarded, and
// boosts paid for but not used yet. Everything else is progress and starts over.
constexpr std::array<std::string_view, 20> kKeptByReset = {
    localization::LocalizationController::kLanguageKey,
    device::SettingsController::kKeySound,
    device::SettingsController::kKeyMusic,
    device::SettingsController::kKeyVibro,
    device::QualitySettingController::kKey,
    // The buy step is how the player likes to buy, not progress.
    UiController::kSecondXKey,
    kNotationKey,
    "ReducedMotion",
    services::GDPR::kAdsAllowedKey,
    services::GDPR::kAnalyticsAllowedKey,
    services::GDPR::kFirstLaunchKey,
    services::GEO::kLastGeoCodeKey,
    rewards::ShareController::kIsShareKey,
    rewards::ShareController::kCountKey,
    rewards::RateUsController::kCountKey,
    services::AdsController::kBoostSecondsKey,
    services::AdsController::kTimeTravelOwedKey,
    // A wheel may still turn behind its closed window.
    rewards::LuckySpinController::kPrizeOwedKey,
    "LastRewardDate",
    "DaysCount",
};

}  // namespace

float UiController::PR_time() {
  return Prefs::GetFloat(kPrestigeTimeKey, 0);
}

void UiController::PR_time(float seconds) {
  // Not flushed here: the next save of any value writes it.
  Prefs::SetFloat(kPrestigeTimeKey, seconds);
}

void UiController::InitProgression() {
  StartCoroutine(UpdatePR());
  // The not-enough-gems window hands over to the shop. Its backdrop goes with it: left behind,
  // it would cover the window that asked once the shop slides away, and take every tap.
  services::AdsController::onOpenStore = [] {
    if (auto* ads = services::AdsController::Instance(); ads && ads->blackScreen)
      ads->blackScreen->SetActive(false);
    if (Game().ui) Game().ui->OpenStore();
  };
}

engine::Routine UiController::UpdatePR() {
  for (;;) {
    co_await engine::WaitRealtime(1.0f);
    PR_time(PR_time() + 1);
    if (PR_time() >= kPrestigeSecondsPerPoint) {
      Game().prestige.tempPrestige += 1;
      // The point and its restarted timer in one commit: a crash keeps the minute either as
      // seconds or as the point, never as neither.
      auto batch = Prefs::Batch();
      Prefs::SetFloat("tempPrestige", Game().prestige.tempPrestige);
      PR_time(0);
      Prefs::SaveOrRetryLater();
    }
    if (Game().prestige.tempPrestige != 0 && labelOnButton) {
      // Written whenever the button shows, so that a returning player's button reads right
      // before the next point.
      labelOnButton->SetText(WithPoints(Plain(PrestigeMultiplier(Game().prestige.tempPrestige))) +
                             "x");
      if (engine::Transform* button = labelOnButton->transform->Parent())
        button->gameObject->SetActive(true);
    }
  }
}

void UiController::OpenPrestigeWindow() {
  sdk::Haptics::LightImpulse();
  const std::string m =
      Plain(PrestigeMultiplier(Game().economy.curPrestigeLvl + Game().prestige.tempPrestige));
  const std::string m2 =
      Plain(PrestigeMultiplier(Game().economy.curPrestigeLvl + 2 * Game().prestige.tempPrestige));
  if (blackScreenForWindow) blackScreenForWindow->SetActive(true);
  if (prestigeMain_window) {
    // In front of the backdrop, which a message may have brought forward since.
    prestigeMain_window->transform->SetAsLastSibling();
    prestigeMain_window->transform->SetLocalScale({0, 0, 0});
    tween::Scale(prestigeMain_window->transform, 1.0f, kWindowTweenSeconds);
  }
  SetText(prestigeMain_infoText,
          WithPoints("<size=64>" + LocalizationController::GetTranslate("restart") + m + "x " +
                     LocalizationController::GetTranslate("restart_with_x1_ammo") + "</size> \n" +
                     LocalizationController::GetTranslate("prestige_multiplier_after_reset") + m +
                     "x"));
  SetText(prestigeBt_label,
          WithPoints(LocalizationController::GetTranslate("prestige_now") + ": " + m + "x"));
  SetText(prestigeWithAdsBt_label, WithPoints(m2 + "x"));
}

void UiController::ClosePrestigeWindow() {
  if (blackScreenForWindow) blackScreenForWindow->SetActive(false);
  HideWindow(prestigeMain_window);
}

void UiController::OpenWarningWindow() {
  HideWindow(prestigeMain_window);
  if (prestigeWarning_window) {
    prestigeWarning_window->transform->SetAsLastSibling();
    prestigeWarning_window->SetActive(true);
  }
}

void UiController::CloseWarningWindow() {
  if (blackScreenForWindow) blackScreenForWindow->SetActive(false);
  HideWindow(prestigeMain_window);
  if (prestigeWarning_window) prestigeWarning_window->SetActive(false);
}

void UiController::ResetForPrestigeWithVideo() {
  if (auto* ads = services::AdsController::Instance())
    ads->ShowTestedVideo(services::typeAdsReward::prestigeX2);
}

void UiController::ResetForPrestige() {
  if (LoaderPanelGO) {
    LoaderPanelGO->transform->SetAsLastSibling();
    LoaderPanelGO->SetActive(true);
  }
  if (blackScreenForWindow) blackScreenForWindow->SetActive(false);
  if (prestigeMain_window) {
    tween::Kill(prestigeMain_window->transform);
    prestigeMain_window->transform->SetLocalScale({0, 0, 0});
  }
  if (prestigeWarning_window) prestigeWarning_window->SetActive(false);

  Game().economy.curPrestigeLvl += Game().prestige.tempPrestige;
  Game().prestige.tempPrestige = 0;

  std::vector<prefs::Entry> kept;
  for (prefs::Entry& entry : Prefs::Current().Entries())
    if (std::find(kKeptByReset.begin(), kKeptByReset.end(), entry.key) != kKeptByReset.end())
      kept.push_back(std::move(entry));
  const int gems = core::Game().wallet.curGems;
  // The store writes the deletion and the kept keys in one transaction at this save: a crash
  // leaves either the old game or the new one, never a store without its level or gems.
  Prefs::DeleteAll();
  for (const prefs::Entry& entry : kept) {
    switch (entry.type) {
      case prefs::Type::Int:
        Prefs::SetInt(entry.key, entry.intValue);
        break;
      case prefs::Type::Float:
        Prefs::SetFloat(entry.key, entry.floatValue);
        break;
      case prefs::Type::String:
        Prefs::SetString(entry.key, entry.stringValue);
        break;
    }
  }
  Prefs::SetFloat("curPrestigeLvl", Game().economy.curPrestigeLvl);
  Prefs::SetFloat("tempPrestige", 0);
  Prefs::SetInt("SecondPlay", 1);
  Prefs::SetInt("curGems", gems);
  Prefs::SaveOrRetryLater();

  GameController::LoadPrefs();
  if (labelOnButton && labelOnButton->transform->Parent())
    labelOnButton->transform->Parent()->gameObject->SetActive(false);

  for (const auto& rows : Game().assembly.allUiPartyContainers) {
    for (guns::UiPartyContainer* row : rows) {
      row->LoadPrefs();
      row->gameObject->SetActive(false);
    }
  }
  for (guns::UiUpgradeContainer* slot : allUiUpgradeContainer)
    if (slot) slot->LoadPrefs();

  if (core::Game().wallet.IdCurGunSelect) core::Game().wallet.IdCurGunSelect->value = -1;
  ShowChosenGun(false);
  OpenAllContainersForParty(1);
  SetParty(1);
}

}  // namespace vk::core
