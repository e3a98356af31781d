#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  // Shown while the toggle is on (a check mark); optional.
  engine::GameObject* graphic = nullptr;
  engine::Event<bool> onValueChanged;

  void SetIsOn(bool value, bool notify = true);

  void OnEnable() override { ShowGraphic(); }
  void AfterTick() override { ShowGraphic(); }

 protected:
  void OnClicked() override { SetIsOn(!isOn); }

 private:
  void ShowGraphic();
};

}  // namespace vk::ui
