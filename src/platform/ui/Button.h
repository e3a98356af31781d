/*
 * Turns the press, release and click hooks inherited from Selectable into three public events that
 * other code can listen to.
 */
#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {

class Button : public Selectable {
 public:
  engine::Event<> onClick;
  engine::Event<> onDown;
  engine::Event<> onUp;

 protected:
  void OnPressed() override { onDown.Invoke(); }
  void OnReleased() override { onUp.Invoke(); }
  void OnClicked() override { onClick.Invoke(); }
};

}  // namespace vk::ui
