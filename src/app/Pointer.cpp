/*
 * Feeds one mouse event to the engine's input: wheel notches are added and nothing else changes,
 * while other kinds update the remembered button, then pass on the canvas position with it.
 */
#include "app/Pointer.h"

#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"

namespace vk::app {

void PointerState::Apply(engine::Engine& engine, const PointerEvent& event, int windowWidth,
                         int windowHeight) {
  engine::Input& input = engine.input;
  if (event.kind == PointerEvent::Kind::Wheel) {
    input.AddWheel(event.wheel);
    return;
  }
  if (event.kind == PointerEvent::Kind::Down) held_ = true;
  if (event.kind == PointerEvent::Kind::Up) held_ = false;
  const engine::Vector2 canvas = ui::ScreenToCanvas({event.x, event.y}, windowWidth, windowHeight);
  input.SetPointer(canvas, held_);
}

}  // namespace vk::app
