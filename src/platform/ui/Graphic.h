#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace vk::ui {

// Anything the renderer draws in the UI tree. Hit testing only considers graphics, so an
// invisible panel that must block touches is a graphic with a clear colour.
class Graphic : public engine::Component {
 public:
  engine::Color color = engine::Color::White();
  bool raycastTarget = true;

  engine::RectTransform* Rect() const { return gameObject ? gameObject->Rect() : nullptr; }
  // The box in canvas space, axis-aligned (rotated UI is not hit-tested exactly).
  engine::Rect WorldRect() const;
};

// The axis-aligned world box of any rect transform.
engine::Rect WorldRectOf(const engine::RectTransform& rect);

}  // namespace vk::ui
