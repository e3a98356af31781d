#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/SavedValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"

namespace vk::ui {
class Text;
}

namespace vk::core {

class UiController;

// The wallet and its clock: money, gems and the income per second, loaded and saved together,
// and the once-a-second earning tick. Every money or gem change in the game goes through the
// static operations here, which save at once.
class GameController : public engine::Component {
 public:
  // The wallet's figures are the scene's GameState::wallet.

  // --- set in the scene
  engine::Transform* pivotForGun = nullptr;
  // Names of the gun model templates, in catalogue order.
  std::vector<std::string> allGuns;
  UiController* uiController = nullptr;

  static void AddMoney(double amount);
  static void SubtractMoney(float amount);
  static void SubtractMoney(double amount);
  static void AddGems(int _count);
  static void SubtractGems(int _count);
  static void SavePrefs();
  static void LoadPrefs();
  // The largest balance the wallet holds: past it, payouts stop adding (and debts at its negative).
  static double MaxMoney();

  // The stored money text could not be read this run; it was copied to "curMoney.unreadable".
  static bool MoneyTextUnreadable() { return Game().wallet.moneyTextUnreadable; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  engine::Routine Earn();
  static void ShowGems();
  void QuitSteps();
};

}  // namespace vk::core
