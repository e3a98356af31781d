#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace vk::ui {

// The root of a UI tree, laid out for a portrait phone at the reference resolution and scaled to
// fit the window. Canvases with a higher sortingOrder draw (and take touches) on top.
class Canvas : public engine::Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  int sortingOrder = 0;
};

// A root object of the active scene with a canvas-sized RectTransform and a Canvas.
engine::GameObject* CreateCanvas(engine::Engine& engine, std::string name);

// The canvas is letterboxed into a W × H pixel window: uniform scale, centred.
float CanvasScale(int windowWidth, int windowHeight);
// The canvas's area in window pixels (origin top-left, y down).
engine::Rect CanvasViewport(int windowWidth, int windowHeight);
// Canvas units (origin at the centre, y up) to window pixels, and back.
engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint, int windowWidth, int windowHeight);
engine::Vector2 ScreenToCanvas(engine::Vector2 screenPoint, int windowWidth, int windowHeight);

}  // namespace vk::ui
