#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace vk::engine {

enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Escape,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  Slash,  // also "?", which is Shift and this key on most layouts
  Count
};

// "space", "escape"/"esc", "a".."z", "0".."9", "return"/"enter", ... (case-insensitive).
std::optional<Key> KeyFromName(std::string_view name);

// Keyboard and single-finger state as the game reads it. The window backend and the automation
// script write it between frames; the engine turns presses into "down this frame" edges.
class Input {
 public:
  // A key pressed and released between two frames still counts, as a press held for the frame
  // and both its edges, as the pointer's do: a quick tap of Escape must not be lost.
  bool GetKey(Key k) const { return held_[Index(k)] || wentDownKey_[Index(k)]; }
  bool GetKeyDown(Key k) const {
    return wentDownKey_[Index(k)] || (held_[Index(k)] && !wasHeld_[Index(k)]);
  }
  bool GetKeyUp(Key k) const {
    return wentUpKey_[Index(k)] || (!held_[Index(k)] && wasHeld_[Index(k)]);
  }
  void SetKey(Key k, bool down) {
    const size_t i = Index(k);
    if (down && !held_[i]) wentDownKey_[i] = true;
    if (!down && held_[i]) wentUpKey_[i] = true;
    held_[i] = down;
  }
  // Down for exactly one frame: pressed now, released after the next frame.
  void TapKey(Key k) {
    held_[Index(k)] = true;
    releaseAfterFrame_[Index(k)] = true;
  }

  // The pointer in canvas reference units (origin at the canvas centre, y up).
  Vector2 PointerPosition() const { return pointer_; }
  Vector2 PointerDelta() const { return pointer_ - previousPointer_; }
  bool PointerHeld() const { return pointerHeld_; }
  // Edges since the last frame, so a press and release between two frames still count.
  bool PointerDown() const { return wentDown_ || (pointerHeld_ && !pointerWasHeld_); }
  bool PointerUp() const { return wentUp_ || (!pointerHeld_ && pointerWasHeld_); }
  int TouchCount() const { return pointerHeld_ ? 1 : 0; }
  // Mouse wheel notches since the last frame: positive away from the player (scroll up).
  float WheelDelta() const { return wheel_; }
  void AddWheel(float notches) { wheel_ += notches; }

  // Developer shortcuts answer only when the run was started for a developer; a player's
  // keyboard must never be a cheat.
  void SetDeveloper(bool on) { developer_ = on; }
  bool Developer() const { return developer_; }
  bool GetDeveloperKey(Key k) const { return developer_ && GetKey(k); }
  bool GetDeveloperKeyDown(Key k) const { return developer_ && GetKeyDown(k); }

  // Whether a pointer has been anywhere yet: until a mouse moves or a finger lands there is
  // nothing to hover and nothing under it.
  bool PointerSeen() const { return pointerSeen_; }
  void SetPointer(Vector2 position, bool held) {
    pointerSeen_ = true;
    pointer_ = position;
    if (held && !pointerHeld_) wentDown_ = true;
    if (!held && pointerHeld_) wentUp_ = true;
    pointerHeld_ = held;
  }

  // Text typed since the last frame (UTF-8), as the keyboard's layout made it: the window's text
  // events and the script's "type". Once any arrives, text fields read it rather than the keys.
  void AddText(std::string_view utf8) {
    text_.append(utf8);
    textSource_ = true;
  }
  const std::string& TypedText() const { return text_; }
  bool HasTextSource() const { return textSource_; }

  // Called by the engine after a frame: this frame's state becomes the previous one.
  void EndFrame();

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> wasHeld_{};
  std::array<bool, kKeys> releaseAfterFrame_{};
  std::array<bool, kKeys> wentDownKey_{}, wentUpKey_{};
  Vector2 pointer_{}, previousPointer_{};
  bool pointerHeld_ = false, pointerWasHeld_ = false;
  bool pointerSeen_ = false;
  bool wentDown_ = false, wentUp_ = false;
  float wheel_ = 0;
  bool developer_ = false;
  std::string text_;
  bool textSource_ = false;
};

}  // namespace vk::engine
