#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/SavedValue.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace vk::ui {
class Text;
}
namespace vk::guns {
class UiPartyContainer;
struct GunPartyInPrefab;
}  // namespace vk::guns

namespace vk::core {

class UiController;

// The wallet: money, gems, the income per second and the gun selection saved with them.
struct Wallet {
  double curMoney = 100.0;
  float curMoneyInSecond = 10.0f;
  int curGems = 0;
  ui::Text* counterGems = nullptr;
  std::optional<sint> IdCurGunSelect;
  std::optional<sint> LastCategoryId;
  // The successor of a gun just finished: already the stored selection, while the screen stays
  // on the finished gun until its congratulation is closed.
  std::optional<int> nextGunSelect;
  std::vector<engine::GameObject*> allGunsCreate;
  // Raised after every money change.
  engine::Event<> OnRefreshReceived;
  // Raised after each earning tick with what it paid.
  engine::Event<double> OnEarned;
  // The stored money text could not be read this run; it was copied to "curMoney.unreadable".
  bool moneyTextUnreadable = false;
};

// The figures the wallet loads beside the money, and what multiplies the income and the tap.
struct Economy {
  float maxTimeOffline = 3600;
  int curGear = 10;
  float cellProduction = 100;
  // The buy step of the rows (X1, X10, X50, X100).
  int GlobalSecondX = 1;
  float curPrestigeLvl = 0;
  float x2_speed = 1.0f;
  // What a tap pays times its income: 100 while the flying box's tap boost runs, else 1.
  int tapMultiplier = 1;
  int stateEventSentUpgradeFirstGun = 0;
};

struct PrestigeState {
  // Points the next prestige would bring, as the counter last drew them.
  float tempPrestige = 0;
};

// Where the coins and crystals that fly to their counters are made.
struct FlyInState {
  std::string pathToPrefabCoin = "Coin";
  std::string pathToPrefabCrystal = "Crystall";
  engine::RectTransform* panelForCoin = nullptr;
};

// The assembly screen: the rows and model parts of every gun, by gun index, and the view.
struct AssemblyState {
  std::vector<std::vector<guns::UiPartyContainer*>> allUiPartyContainers;
  std::vector<std::vector<guns::GunPartyInPrefab*>> allGunPartyInPrefab;
  std::vector<std::vector<guns::GunPartyInPrefab*>> allGunPartyInPrefab_butt;
  std::vector<std::vector<guns::GunPartyInPrefab*>> allGunPartyInPrefab_bulk;
  std::vector<std::vector<guns::GunPartyInPrefab*>> allGunPartyInPrefab_barrel;
  std::vector<std::vector<guns::GunPartyInPrefab*>> allGunPartyInPrefab_legs;
  int curTypeGunPartyInPrefab = 0;
  int curTypeGunPartyInPrefab_before = 0;
  bool animationCompletedPlayed = true;
  bool fullscreenModeState = true;
};

// The first-run tutorial's step, its timer, the hand and the places it points at.
struct TutorialState {
  int curStepTutor = 1;
  int timerTutor = 0;  // seconds in the steps above 2, this run only
  engine::RectTransform* tutorHand = nullptr;
  engine::Transform* pivot_for_Bullet = nullptr;
  engine::Transform* pivot_for_FirstUpgrade = nullptr;
  engine::Transform* pivot_for_x2Speed = nullptr;
  engine::Transform* pivot_for_x2Speed_bt = nullptr;
  engine::Transform* pivot_for_LuckySpin = nullptr;
  engine::Transform* pivot_for_LuckySpin_bt = nullptr;
  engine::Transform* pivot_for_Gallery = nullptr;
};

// Everything a main scene holds in memory beside its objects. Each main scene makes a fresh one
// when it starts building, so nothing of a scene that was left (a prestige, an import, a test)
// leaks into the next.
struct GameState {
  Wallet wallet;
  Economy economy;
  PrestigeState prestige;
  FlyInState flyIns;
  AssemblyState assembly;
  TutorialState tutorial;
  // The main-screen controller of this scene, while it lives.
  UiController* ui = nullptr;

  // A feature's own figures, a plain struct of its folder, made with its defaults on first use.
  template <typename T>
  T& Of() {
    for (const Slot& slot : slots_)
      if (slot.type == typeid(T)) return *static_cast<T*>(slot.value.get());
    auto value = std::make_shared<T>();
    T& made = *value;
    slots_.push_back({typeid(T), std::move(value)});
    return made;
  }
  // The feature's component of this scene, while one lives.
  template <typename T>
  T*& Current() {
    return Of<CurrentOf<T>>().component;
  }

 private:
  template <typename T>
  struct CurrentOf {
    T* component = nullptr;
  };
  struct Slot {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  std::vector<Slot> slots_;
};

// The state of the main scene that was built last. The wallet's operations are called from
// every feature, from static helpers and from callbacks with no component at hand, so they reach
// it here rather than through a reference handed down every path. Between scenes (and in a unit
// test that builds no scene) it answers a fresh state of its own.
GameState& Game();
// The same state, shared: what subscribes to its events keeps it while it unsubscribes, even
// when its scene went first.
std::shared_ptr<GameState> SharedGame();
// Makes a fresh state the current one and returns it; the main scene calls it as it starts
// building, a test as it starts.
std::shared_ptr<GameState> StartNewGame();

// A handler of an event kept in a scene's state, taken off the state it was put on: a component
// of a scene that was left goes after the next scene's state took over, and a token of one
// event means nothing to another. The state lives while a handler is on it.
template <typename... Args>
class StateSubscription {
 public:
  using Locate = engine::Event<Args...>& (*)(GameState&);
  explicit StateSubscription(Locate locate) : locate_(locate) {}
  StateSubscription(const StateSubscription&) = delete;
  StateSubscription& operator=(const StateSubscription&) = delete;
  ~StateSubscription() { Unsubscribe(); }
  // On the current state; a second call while subscribed changes nothing.
  void Subscribe(std::function<void(Args...)> handler) {
    if (state_) return;
    state_ = SharedGame();
    token_ = locate_(*state_).Add(std::move(handler));
  }
  void Unsubscribe() {
    if (!state_) return;
    locate_(*state_).Remove(token_);
    state_.reset();
  }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  Locate locate_;
  std::shared_ptr<GameState> state_;
  typename engine::Event<Args...>::Token token_ = 0;
};

// The wallet's money changes.
class MoneyChangeSubscription : public StateSubscription<> {
 public:
  MoneyChangeSubscription()
      : StateSubscription(
            [](GameState& state) -> engine::Event<>& { return state.wallet.OnRefreshReceived; }) {}
};

// The main scene's hold on its state: the state lives at least as long as the scene.
class GameStateHost : public engine::Component {
 public:
  std::shared_ptr<GameState> state;
};

}  // namespace vk::core
