#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace vk::ui {

class Graphic;

// The graphic a finger at `canvasPoint` touches: the topmost active, enabled graphic with
// raycastTarget whose box contains the point. Drawing order decides: canvases by sortingOrder,
// then later siblings and deeper children on top. A RectMask2D hides its children outside its box.
Graphic* RaycastUi(engine::Engine& engine, engine::Vector2 canvasPoint);

}  // namespace vk::ui
