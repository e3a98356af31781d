#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace vk::ui {

// Tints a control's target graphic by state; the renderer multiplies the graphic's colour by it.
struct ColorBlock {
  engine::Color normalColor = engine::Color::White();
  engine::Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// A control that takes the finger: press, release, click. The event system and the Simulate*
// calls go through the same path, so a scripted click behaves like a player's.
class Selectable : public engine::Component {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;

  SelectionState CurrentState() const;
  engine::Color CurrentTint() const;
  bool IsPressed() const { return pressed_; }
  // Only an interactable control of an active object reacts.
  bool IsInteractive() const;

  // False (and nothing happens) when the control is not interactive.
  bool SimulatePress() { return PointerDown(); }
  bool SimulateRelease(bool over = true) { return PointerUp(over); }
  bool SimulateClick();

  bool PointerDown();
  // A click is raised when the finger lifts over the control it pressed. The release itself is
  // delivered to a pressed control whatever its state now.
  bool PointerUp(bool over);
  void SetHovered(bool hovered) { hovered_ = hovered; }

  void OnDisable() override;

 protected:
  virtual void OnPressed() {}
  virtual void OnReleased() {}
  virtual void OnClicked() {}

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace vk::ui
