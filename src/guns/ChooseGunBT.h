#pragma once

#include <optional>

#include "core/GameState.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace vk::ui {
class Image;
class Text;
class Button;
}  // namespace vk::ui
namespace vk::core {
class UiController;
}
namespace vk::rewards {
class AdsGadgetItem;
}

namespace vk::guns {

class UnlockWindow;

// One gun of the choice panel. The buttons are direct children of one parent in catalogue
// order: a button's gun id is its sibling position - 1.
class ChooseGunBT : public engine::Component {
 public:
  // A video counter that unlocks the gun instead of the unlock window; none yet.
  rewards::AdsGadgetItem* AdsCounter = nullptr;
  ui::Image* icon = nullptr;
  ui::Image* icon_block = nullptr;
  ui::Image* back = nullptr;
  ui::Image* proggresBar = nullptr;  // its parent object is the bar's frame
  ui::Text* proggresText = nullptr;
  ui::Text* nameText = nullptr;
  engine::Color nonActiveColor_ico = engine::Color::White();
  engine::Color activeColor_ico = engine::Color::White();
  engine::Color unlockedColor_back = engine::Color::White();
  engine::Color lockedColor_back = engine::Color::White();
  core::UiController* uiController = nullptr;
  UnlockWindow* unlockWindow = nullptr;
  bool isBought = false;
  engine::GameObject* mainContainer = nullptr;

  int id() const { return id_; }

  void ClickMe();
  void RefreshInfo();
  void checkBuy();
  void SwitchState();

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  // Summed over the gun's rows, in percent; 100 once it is within rounding of complete.
  float GunProgress(int gunIndex) const;

  int id_ = -1;
  core::MoneyChangeSubscription moneyChanges_;
};

}  // namespace vk::guns
