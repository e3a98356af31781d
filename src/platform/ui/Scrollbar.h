#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {

class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Where the handle is, 0..1 along the direction (BottomToTop: 1 = handle at the top).
  float value = 0;
  // The handle's share of the bar, 0..1 (the visible part of the content).
  float size = 0.2f;
  Direction direction = Direction::LeftToRight;
  // The handle's box inside the bar's sliding area; its anchors are kept in step.
  engine::RectTransform* handleRect = nullptr;
  engine::Event<float> onValueChanged;

  void SetValue(float v, bool notify = true);
  void SetSize(float s);
  bool IsVertical() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  }
  // Drags the handle by a distance in canvas units along the bar.
  void OnDrag(engine::Vector2 delta);

  void AfterTick() override { UpdateHandle(); }

 private:
  void UpdateHandle();
};

}  // namespace vk::ui
