#pragma once

#include <string>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui
namespace vk::core {
class UiController;
}

namespace vk::guns {

class ChooseGunBT;

// Where a locked gun is bought, for money or for gems. The prices are fixed per gun id here,
// not in the catalogue, so a content change cannot make a gun cheaper by accident.
class UnlockWindow : public engine::Component {
 public:
  // This scene's, while it lives.
  static UnlockWindow*& Instance() { return core::Game().Current<UnlockWindow>(); }

  ui::Image* icon = nullptr;
  ui::Text* nameGun = nullptr;
  ui::Text* cost = nullptr;
  ui::Text* costGems = nullptr;
  ui::Image* bgIcoImage = nullptr;
  engine::GameObject* btUnlock = nullptr;
  engine::GameObject* btUnlockWithGems = nullptr;
  ui::Image* unlockBt = nullptr;
  // Dims the gun choice panel under the window while it is open.
  engine::GameObject* backdrop = nullptr;
  engine::Color nuclearTextColor = engine::Color::White();
  // The gem button's face while the gems cover the price.
  engine::Color gemsFaceColor = engine::Color::White();

  double _cost = 0;
  float _costGems = 0;
  int id = 0;
  ChooseGunBT* linkBt = nullptr;

  // Sprite names, one per price row (two rows share the last).
  std::string _airPodsIcon = "gun_icon_t800";
  std::string _cameraIcon = "gun_icon_r2d2";
  std::string _phoneIcon = "gun_icon_arm";
  std::string _jlbIcon = "gun_icon_air";
  std::string _gameStationIcon = "gun_icon_tank";
  std::string _microwaveIcon = "gun_icon_rbm";
  std::string _droneIcon = "gun_icon_rbw";
  std::string sfg_102 = "gun_icon_dog";
  std::string spas_12_icon = "gun_icon_spas12";

  core::UiController* uiController = nullptr;

  void OpenMe(int id, ChooseGunBT* button);
  void CloseMe();
  void BuyGun();
  void BuyGunWithGems();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // Unlocks the open gun, puts it on screen and closes the choice panel.
  void UnlockOpenGun();
  // Greys what the wallet cannot pay for.
  void RedrawButtons();

  core::MoneyChangeSubscription moneyChanges_;
};

}  // namespace vk::guns
