#pragma once

#include "platform/engine/Forward.h"
#include "platform/engine/Math.h"

namespace vk::ui {

class Graphic;

// The graphic a finger at `canvasPoint` touches: the topmost active, enabled graphic with
// raycastTarget whose box contains the point. Drawing order decides: canvases by sortingOrder,
// then later siblings and deeper children on top. A ClipMask hides its children outside its box.
// Nothing under a scale of zero width or height, or under one shrinking towards it, is touched;
// an open Window (Window.h) takes every touch that reaches it, so nothing under it is touched.
Graphic* RaycastUi(engine::Engine& engine, engine::Vector2 canvasPoint);

}  // namespace vk::ui
