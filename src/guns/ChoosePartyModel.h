#pragma once

#include <string>

#include "guns/GunPartyPrefab.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui

namespace vk::guns {

// One category tab of the assembly screen. It redraws itself every frame from the controller's
// selected category and the gun on screen, so no one has to tell it about a switch.
class ChoosePartyModel : public engine::Component {
 public:
  int _categoryId = 0;  // 1..4, or 5 for the upgrade tab
  engine::GameObject* _activePanel = nullptr;
  ui::Image* _iconImage = nullptr;
  ui::Text* _titleLabel = nullptr;
  engine::Color _activeLabelColor = engine::Color::White();
  engine::Color _startLabelColor = engine::Color::White();
  // Shown when the gun has no preset at this position (the upgrade tab after the four
  // categories); empty leaves such a title blank.
  std::string _fallbackTitleKey;
  bool _lastActiveStatus = false;
  int _lastGunId = -1;

  // The tab bar's order is the order of every gun's Categories array.
  int _localCategoryId() const;
  // The gun on screen's preset at this tab's position, or an empty one. Preset names are
  // translation keys.
  const CategoryPreset& _category() const;
  bool _active() const;
  // The gun on screen has a category at this tab's position (the upgrade tab always counts).
  bool _presentOnGun() const;

  void OnFirstFrame() override;
  void Tick() override;

 private:
  void Redraw();
};

}  // namespace vk::guns
