#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SavedValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"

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
  // --- the wallet (one per process)
  static inline double curMoney = 100.0;
  static inline float curMoneyInSecond = 10.0f;
  static inline int curGems = 0;
  static inline ui::Text* counterGems = nullptr;
  static inline std::optional<sint> IdCurGunSelect;
  static inline std::optional<sint> LastCategoryId;
  // The successor of a gun just finished: already the stored selection, while the screen stays
  // on the finished gun until its congratulation is closed.
  static inline std::optional<int> nextGunSelect;
  static inline std::vector<engine::GameObject*> allGunsCreate;
  // Raised after every money change.
  static inline engine::Event<> OnRefreshReceived;
  // Raised after each earning tick with what it paid.
  static inline engine::Event<double> OnEarned;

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
  static bool MoneyTextUnreadable() { return moneyTextUnreadable_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  static void ResetStatics();

 private:
  engine::Routine Earn();
  static void ShowGems();
  void QuitSteps();

  static inline bool moneyTextUnreadable_ = false;
};

}  // namespace vk::core
