#include "core/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/UiController.h"
#include "device/xNotifications.h"
#include "localization/LocalizationController.h"
#include "platform/culture/Culture.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"

namespace vk::core {

using prefs::Prefs;

namespace {
constexpr const char* kMoneyDefault = "1000";
// A balance of exactly this text is treated as spoiled and starts from nothing.
constexpr const char* kSpoiledMoney = "1E+19";
// Where a money text that no culture reads is kept, so that support can still recover it.
constexpr const char* kUnreadableMoneyKey = "curMoney.unreadable";

// A balance is a finite number: "NaN", "Infinity" or a text beyond the range of a double read as
// numbers, but no purchase or payout could ever make sense of them.
std::optional<double> ReadMoney(const std::string& text, const culture::CultureInfo& current) {
  std::optional<double> money = culture::ParseNumber(text, current);
  // Written before the player's language (and so the decimal separator) changed.
  if (!money) money = culture::ParseNumberAnyCulture(text, current, nullptr);
  if (money && !std::isfinite(*money)) return std::nullopt;
  return money;
}

// The wallet is written as general text of 15 significant digits, and the largest double reads
// back from that text as beyond every double, which the loader refuses: the balance stops at
// the largest one whose text reads back.
constexpr double kMaxMoney = 1.79769313486231e308;

// A payout that makes no number (an infinite income against an infinite debt) changes nothing.
double SaturatedMoney(double before, double after) {
  if (std::isnan(after)) return before;
  return std::clamp(after, -kMaxMoney, kMaxMoney);
}

int SaturatedGems(int gems, int64_t change) {
  return static_cast<int>(std::clamp<int64_t>(
      int64_t{gems} + change, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rows and slots raise the income directly; an income past the float range would make every
// tick infinite and the stored value unwritable.
void KeepIncomeFinite() {
  float& income = Game().wallet.curMoneyInSecond;
  if (std::isnan(income)) income = 0;
  income =
      std::clamp(income, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}
}  // namespace

double GameController::MaxMoney() {
  return kMaxMoney;
}

void GameController::AddMoney(double amount) {
  Wallet& wallet = Game().wallet;
  wallet.curMoney = SaturatedMoney(wallet.curMoney, wallet.curMoney + amount);
  SavePrefs();
  if (wallet.OnRefreshReceived.HasSubscribers()) wallet.OnRefreshReceived.Invoke();
}

void GameController::SubtractMoney(float amount) {
  SubtractMoney(static_cast<double>(amount));
}

void GameController::SubtractMoney(double amount) {
  Wallet& wallet = Game().wallet;
  wallet.curMoney = SaturatedMoney(wallet.curMoney, wallet.curMoney - amount);
  SavePrefs();
  if (wallet.OnRefreshReceived.HasSubscribers()) wallet.OnRefreshReceived.Invoke();
}

void GameController::AddGems(int _count) {
  Game().wallet.curGems = SaturatedGems(Game().wallet.curGems, _count);
  ShowGems();
  SavePrefs();
  if (_count > 1) UiController::CreateCrystal();
}

void GameController::SubtractGems(int _count) {
  Game().wallet.curGems = SaturatedGems(Game().wallet.curGems, -int64_t{_count});
  ShowGems();
  SavePrefs();
}

void GameController::ShowGems() {
  const Wallet& wallet = Game().wallet;
  if (wallet.counterGems) wallet.counterGems->SetText(std::to_string(wallet.curGems));
}

void GameController::SavePrefs() {
  KeepIncomeFinite();
  const Wallet& wallet = Game().wallet;
  const Economy& economy = Game().economy;
  Prefs::SetString("curMoney", culture::FormatGeneral(wallet.curMoney, culture::Current()));
  Prefs::SetFloat("curMoneyInSecond", wallet.curMoneyInSecond);
  Prefs::SetInt("curGear", economy.curGear);
  Prefs::SetFloat("maxTimeOffline", economy.maxTimeOffline);
  Prefs::SetFloat("cellProduction", economy.cellProduction);
  Prefs::SetInt("curGems", wallet.curGems);
  if (wallet.IdCurGunSelect)
    Prefs::SetInt(wallet.IdCurGunSelect->myKey,
                  wallet.nextGunSelect.value_or(wallet.IdCurGunSelect->value));
  if (wallet.LastCategoryId)
    Prefs::SetInt(wallet.LastCategoryId->myKey, wallet.LastCategoryId->value);
  Prefs::SaveOrRetryLater();
}

void GameController::LoadPrefs() {
  const std::string stored = Prefs::GetString("curMoney", kMoneyDefault);
  const std::string text = stored == kSpoiledMoney ? std::string(1, '0') : stored;
  Game().wallet.moneyTextUnreadable = false;
  if (auto money = ReadMoney(text, culture::Current())) {
    Game().wallet.curMoney = std::clamp(*money, -kMaxMoney, kMaxMoney);
  } else {
    // The text is copied aside once, so the balance can still be looked at and mended by hand;
    // the wallet then saves as usual, or every later earning would be lost with it.
    const bool copied = Prefs::HasKey(kUnreadableMoneyKey);
    if (!copied) {
      Prefs::SetString(kUnreadableMoneyKey, stored);
      Prefs::SaveOrRetryLater();
    }
    log::Warn(
        "wallet: the stored money \"{}\" does not read as a number; it is kept under \"{}\" "
        "and this run starts from {}",
        text, kUnreadableMoneyKey, kMoneyDefault);
    Game().wallet.moneyTextUnreadable = true;
    Game().wallet.curMoney = *culture::ParseNumber(kMoneyDefault, culture::Invariant());
  }
  Game().wallet.curMoneyInSecond = Prefs::GetFloat("curMoneyInSecond", 10);
  KeepIncomeFinite();
  Game().economy.curGear = Prefs::GetInt("curGear", 10);
  Game().economy.maxTimeOffline = Prefs::GetFloat("maxTimeOffline", 3600);
  Game().economy.cellProduction = Prefs::GetFloat("cellProduction", 100);
  Game().wallet.curGems = Prefs::GetInt("curGems", 30);
}

void GameController::OnCreate() {
  gameObject->GetEngine().SetTargetFrameRate(60);
  Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", -1);
  Game().wallet.LastCategoryId.emplace("LastCategoryId", 0);
  LoadPrefs();
  StartCoroutine(Earn());
}

engine::Routine GameController::Earn() {
  for (;;) {
    KeepIncomeFinite();
    // In 32-bit float and in this order, as the income shown on screen is computed.
    float p = Game().economy.curPrestigeLvl / 100.0f;
    p = p + 1.0f;
    const float m = Game().economy.x2_speed + p;
    const float pay = Game().wallet.curMoneyInSecond * m;
    AddMoney(static_cast<double>(pay));
    // Looked up again: the payment may have reached a state a newer scene started meanwhile.
    Wallet& wallet = Game().wallet;
    if (wallet.OnEarned.HasSubscribers()) wallet.OnEarned.Invoke(static_cast<double>(pay));
    co_await engine::Wait(1.0f);
  }
}

void GameController::OnFirstFrame() {
  uiController = GetComponent<UiController>();
  Game().assembly.allUiPartyContainers.clear();
  if (auto* gems = engine::GameObject::Find("count_gems_text"))
    Game().wallet.counterGems = gems->GetComponent<ui::Text>();
  ShowGems();
  Game().wallet.allGunsCreate.clear();
  Game().assembly.allUiPartyContainers.resize(allGuns.size());
  auto& engine = gameObject->GetEngine();
  for (const std::string& name : allGuns) {
    engine::GameObject* gun = engine.Instantiate(name);
    if (!gun) continue;
    gun->SetActive(false);
    if (pivotForGun) {
      gun->transform->SetPosition(pivotForGun->Position());
      gun->transform->SetRotation(pivotForGun->Rotation());
      gun->transform->SetParent(pivotForGun);
    }
    Game().wallet.allGunsCreate.push_back(gun);
  }
  if (uiController) uiController->InitPartyContainer(Game().wallet.allGunsCreate);
  device::xNotifications::Launch();
  device::xNotifications::CancelAll();
}

void GameController::Tick() {
  // Once there (within a rounding error's reach) the gun is left alone: the last hairs of the
  // glide would otherwise move it a little on odd frames for the best part of a minute, and the
  // screen could not rest.
  constexpr engine::Vector3 kGunRest{0, 0.5f, 0};
  if (pivotForGun && engine::Vector3::Distance(pivotForGun->LocalPosition(), kGunRest) >= 1e-3f) {
    pivotForGun->SetLocalPosition(
        engine::Vector3::Lerp(pivotForGun->LocalPosition(), kGunRest, engine::Time::DeltaTime()));
  }
  const auto& input = gameObject->GetEngine().input;
  if (input.GetDeveloperKey(engine::Key::M)) {
    AddMoney(600000);
    AddGems(10);
  }
  if (input.GetDeveloperKey(engine::Key::Q)) SavePrefs();
  if (input.GetDeveloperKey(engine::Key::W)) LoadPrefs();
  // The back key closes the window on top, as its close button would; only the bare screen quits.
  if (input.GetKeyDown(engine::Key::Escape) && !ui::Back(gameObject->GetEngine()))
    gameObject->GetEngine().RequestQuit();
}

void GameController::OnAppFocus(bool hasFocus) {
  if (!hasFocus) QuitSteps();
}

void GameController::OnAppPause(bool paused) {
  if (!paused) return;
  SavePrefs();
  QuitSteps();
}

void GameController::OnAppQuit() {
  QuitSteps();
}

void GameController::QuitSteps() {
  SavePrefs();
  device::xNotifications::CancelAll();
  device::xNotifications::Add(localization::LocalizationController::GetTranslate("claim_ammo_now"),
                              12, device::TimeValue::Hours);
}

}  // namespace vk::core
