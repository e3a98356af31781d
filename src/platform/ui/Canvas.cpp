/*
 * Makes canvas roots and maps between canvas units and window pixels. CanvasScale picks one
 * uniform scale, CanvasViewport centres the scaled canvas with it, and the two point conversions
 * build on both, so they stay inverses of each other while the window has a size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"

namespace vk::ui {

engine::GameObject* CreateCanvas(engine::Engine& engine, std::string name) {
  auto* obj = engine.CreateObject(std::move(name), nullptr, engine::TransformKind::Rect);
  auto* rect = obj->Rect();
  rect->sizeDelta = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  obj->AddComponent<Canvas>();
  return obj;
}

float CanvasScale(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return 0;
  // The smaller ratio wins, so the whole canvas fits: a 1080 x 2400 window gives min(1, 1.25) = 1
  // and a viewport at y 240, 1920 high.
  return std::min(windowWidth / Canvas::kReferenceWidth, windowHeight / Canvas::kReferenceHeight);
}

engine::Rect CanvasViewport(int windowWidth, int windowHeight) {
  const float scale = CanvasScale(windowWidth, windowHeight);
  const float w = Canvas::kReferenceWidth * scale, h = Canvas::kReferenceHeight * scale;
  return {(windowWidth - w) * 0.5f, (windowHeight - h) * 0.5f, w, h};
}

engine::Vector2 CanvasToScreen(engine::Vector2 p, int windowWidth, int windowHeight) {
  const engine::Rect view = CanvasViewport(windowWidth, windowHeight);
  const float scale = CanvasScale(windowWidth, windowHeight);
  return {view.x + (p.x + Canvas::kReferenceWidth * 0.5f) * scale,
          view.y + (Canvas::kReferenceHeight * 0.5f - p.y) * scale};
}

engine::Vector2 ScreenToCanvas(engine::Vector2 p, int windowWidth, int windowHeight) {
  const engine::Rect view = CanvasViewport(windowWidth, windowHeight);
  const float scale = CanvasScale(windowWidth, windowHeight);
  // A window without a size has scale 0; returning the canvas centre avoids dividing by it.
  if (scale <= 0) return {};
  return {(p.x - view.x) / scale - Canvas::kReferenceWidth * 0.5f,
          Canvas::kReferenceHeight * 0.5f - (p.y - view.y) / scale};
}

}  // namespace vk::ui
