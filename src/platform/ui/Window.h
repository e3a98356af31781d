#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"
#include "platform/engine/GameObject.h"

namespace vk::ui {

class Graphic;
class Selectable;

// A window over the screen: while it is open nothing under it takes a touch (the hit test stops
// at it, wherever the finger lands), and it names the control that closes it, which the back key
// presses. Its object carries the graphic that catches the touches it blocks.
//
// Open means: active, every object from it to the canvas at a non-zero scale with none of them
// shrinking, and not dismissed. A window that leaves by sliding away rather than by shrinking says
// so with SetDismissed on the frame its leaving begins.
class Window : public engine::Component {
 public:
  // What the back key presses: the first control added that is on screen and pressable. With
  // none, the window waits for the player's choice and the back key does nothing while it is on
  // top (a reward being counted, a travel under way).
  void AddCloseControl(const Selectable& control);
  // The control the back key would press now, or null.
  Selectable* CloseControl() const;

  void SetDismissed(bool dismissed) { dismissed_ = dismissed; }
  bool Dismissed() const { return dismissed_; }
  bool IsOpen() const;

 private:
  bool dismissed_ = false;
  std::vector<uint64_t> closeIds_;  // by id: a control destroyed meanwhile is simply skipped
};

// For a window that leaves by sliding: marks it dismissed (or back) when its object has a Window.
void SetDismissed(engine::GameObject* window, bool dismissed);

// Whether an object can be on screen at all: active, and no scale from it up to the root is zero
// in width or height or on its way there.
bool Showing(const engine::Transform& transform);

// The open windows, topmost first (the order they are drawn in, reversed).
std::vector<Window*> OpenWindows(engine::Engine& engine);

// The back key of a phone. Presses the close control of the topmost open window, as a finger
// would; true when a window was on top (closed, or waiting for a choice), false on the bare screen.
bool Back(engine::Engine& engine);

}  // namespace vk::ui
