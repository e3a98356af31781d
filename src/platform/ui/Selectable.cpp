#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"

namespace vk::ui {

bool Selectable::IsInteractive() const {
  return interactable && IsActiveAndEnabled();
}

SelectionState Selectable::CurrentState() const {
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

engine::Color Selectable::CurrentTint() const {
  switch (CurrentState()) {
    case SelectionState::Highlighted:
      return colors.highlightedColor;
    case SelectionState::Pressed:
      return colors.pressedColor;
    case SelectionState::Disabled:
      return colors.disabledColor;
    case SelectionState::Normal:
      break;
  }
  return colors.normalColor;
}

bool Selectable::PointerDown() {
  if (!IsInteractive()) return false;
  pressed_ = true;
  OnPressed();
  return true;
}

bool Selectable::PointerUp(bool over) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  // The release reaches the control that took the press even when it greyed out meanwhile;
  // otherwise whatever the press started (a held purchase) would never hear that it ended.
  if (wasPressed) OnReleased();
  if (!IsInteractive()) return false;
  if (!wasPressed) return true;
  // The release handler may have switched the control off (a window closing itself).
  if (over && IsInteractive()) OnClicked();
  return true;
}

bool Selectable::SimulateClick() {
  if (!PointerDown()) return false;
  return PointerUp(true);
}

void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
}

}  // namespace vk::ui
