#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/GameState.h"
#include "guns/GunPartyPrefab.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace vk::ui {
class Text;
class Image;
class Button;
}  // namespace vk::ui
namespace vk::anim {
class Animator;
}
namespace vk::view3d {
class Material;
}
namespace vk::core {
class UiController;
}

namespace vk::guns {

class UiUpgradeContainer;

// One part of one gun on the main screen: buying a step raises the part's progress and the
// wallet's income, and dissolves a little more of the part's model into view. Rows unlock in
// order as the rows before them reach fixed shares of their maximum.
class UiPartyContainer : public engine::Component {
 public:
  static constexpr float kHoldRepeatSeconds = 0.2f;
  static constexpr const char* kUpgradeContainerTemplate = "UiUpgradeContainer";
  static constexpr const char* kMetColor = "<color=#00BE3C>";
  // A lighter red than the game's own: the darker one falls short of readable on the cover.
  static constexpr const char* kUnmetColor = "<color=#FF6B6B>";

  // --- identity, set by the assembly screen
  int id = 0;
  int id_gun = -1;
  int id_party = 0;
  float maxProgress = 100;
  float stepProgress = 10;
  ui::Image* ico = nullptr;
  std::string source_ico;
  ui::Text* name_label = nullptr;
  GunPartyInPrefab::MinMaxValue MaskRange;
  // The part's material, shared by all its solids, so one value dissolves the whole piece.
  std::shared_ptr<view3d::Material> curGunMat;

  // --- progress and economy
  float curProgress = 0;
  float lvl = 0;
  float startPrice = 0;
  float curPrice = 0;
  float countMoneyInSeconds = 0;
  float countMoneyInSecondsAdded = 0;
  float kofUpgrade = 1;
  int isFocus = 0;
  bool stateHold = false;
  float pointerDownTimer = 0;
  bool _needSmoothCollapse = false;

  // --- linked objects
  UiUpgradeContainer* upgradeWithMoney = nullptr;
  UiUpgradeContainer* upgradeWithAds = nullptr;
  core::UiController* uiController = nullptr;
  ui::Text* cost_label = nullptr;
  ui::Text* progress_label = nullptr;
  ui::Image* fillProgress = nullptr;
  engine::GameObject* progress_bg = nullptr;
  ui::Text* price_label = nullptr;
  ui::Text* seconds_label = nullptr;
  engine::Color _priceNormalColor{0.09f, 0.18f, 0.24f, 1};
  engine::Color _priceMaxColor{0.85f, 0.55f, 0.05f, 1};
  // The price and step on a button that cannot be pressed: its face is dimmed, and the dark of
  // _priceNormalColor on it reads at about 3:1.
  engine::Color _priceDisabledColor{0.96f, 0.97f, 0.98f, 1};
  ui::Button* upgrade_bt = nullptr;
  engine::GameObject* blockPanel = nullptr;
  ui::Text* textForNeedOpen = nullptr;
  engine::GameObject* diamondIco = nullptr;
  engine::GameObject* diamondLabel = nullptr;
  engine::Transform* pivotForParticle = nullptr;
  ui::Image* border = nullptr;
  anim::Animator* animator = nullptr;
  std::string upgradeContainerTemplate = kUpgradeContainerTemplate;

  UiPartyContainer();

  // The gun factor: the first two guns both count as 1.
  float GunFactor() const;
  static float StartPrice(int id, int idGun);
  float GetPrice() const;
  // The progress the next purchase buys: the seconds multiplier, or the rest when less is left.
  float NextStep() const;
  bool IsComplete() const { return curProgress >= maxProgress; }

  void LoadPrefs();
  void SavePrefs() const;
  void Upgrade();
  void SetStateHold(bool _state);
  void RefreshInfo(bool fromStart);
  // Draws the row for the buy step now, not at its next refresh: a switch of the step must not
  // leave old prices on screen while a press already charges the new one.
  void ShowStep() {
    if (started_) RefreshInfo(false);
  }
  bool CheckeOpened();
  // The lock rule alone, without redrawing anything: the row belongs to the gun on screen and the
  // rows before it have reached their shares.
  bool IsOpen() const;
  void RedrawButton();
  void AddedSeconds(float _count);
  void InitUpgradeContainer();
  void InvokeStart();
  void SetAnimationSelected();
  // The value the part's material gets for the current progress.
  float DissolveAmount() const;
  void ApplyDissolve();

  // T(R, x) of the unlock rules: a share of the row's maximum, in whole tens.
  static float Threshold(float maxProgress, float share);
  // The third requirement divides by 1.3 instead of multiplying by a share.
  static float ThresholdThird(float maxProgress);
  // The keys of this row: the prefix followed by id and id_gun.
  std::string Key(const char* prefix) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnAppQuit() override;

  // A row completed under the player's finger keeps its height (and the rows below their
  // places) until the pointer has rested, or left the list, for this long, or the tab changes.
  static constexpr float kCollapseSettleSeconds = 0.75f;
  bool CollapseWaiting() const { return collapseWaiting_; }

 private:
  // Whether the pointer is at work over the list this row sits in.
  bool PointerBusyOverList() const;
  void PlayCollapse();
  // The row's texts, lock and button follow the money (every purchase and the tick change it)
  // and the language; the refresh itself waits for the row's next step, so that it never runs
  // inside a purchase that is still being made.
  void Subscribe();
  void Unsubscribe();
  void RefreshNow();
  void DiamondFlight();
  void FlyIcon();
  void PlayPurchaseEffects();
  std::string RequirementText(const UiPartyContainer* prev1, const UiPartyContainer* prev2,
                              const UiPartyContainer* prev3) const;
  bool RowHolding() const;

  // Everything the row's texts are made of. The refresh runs once a second on every row on
  // screen, and building its strings allocates; unchanged inputs make the same texts.
  struct ShownInputs {
    float progress = 0, max = 0, perSecond = 0, price = 0;
    int secondX = 0, language = 0, notation = 0;
    bool complete = false;
    const void* culture = nullptr;
    float required[3][2] = {};  // the rows this one waits for: their progress and whole
    bool operator==(const ShownInputs&) const = default;
  };
  ShownInputs InputsNow() const;

  core::MoneyChangeSubscription moneyChanges_;
  std::optional<engine::Event<>::Token> languageToken_;
  bool refreshDue_ = false;
  bool started_ = false;
  bool collapseWaiting_ = false;
  float pointerQuiet_ = 0;  // unscaled seconds since the pointer last pressed, lifted or moved
  std::optional<ShownInputs> shown_;
};

}  // namespace vk::guns
