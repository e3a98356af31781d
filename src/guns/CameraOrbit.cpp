/*
 * Turns the frame's pointer drag into one rotation, applied to both the object's place around
 * target and its own heading.
 */
#include "guns/CameraOrbit.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/ui/EventSystem.h"

namespace vk::guns {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

Vector2 CameraOrbit::FingerDrag() const {
  engine::Engine& engine = gameObject->GetEngine();
  const engine::Input& input = engine.input;
  // The finger's first frame has no drag yet: the pointer may have jumped there.
  if (!input.PointerHeld() || input.PointerDown()) return {};
  // Without an event system there is no UI to test against, so the drag counts.
  if (const ui::EventSystem* events = ui::EventSystem::Get(engine)) {
    if (ignoreGuiFingers && events->PressStartedOverUi()) return {};
    if (events->IsPointerOverUi()) return {};
  }
  return input.PointerDelta();
}

void CameraOrbit::AfterTick() {
  const Vector2 drag = FingerDrag();
  const Quaternion turn = Quaternion::AngleAxis(drag.y * sensitivity, Vector3::Right()) *
                          Quaternion::AngleAxis(drag.x * sensitivity, Vector3::Up());
  // Rotating the offset from target keeps the distance: at 0.25, a drag of 40 units in x turns it
  // 10 degrees around the up axis.
  transform->SetPosition(target + turn * (transform->Position() - target));
  transform->SetRotation(turn * transform->Rotation());

  const Vector3 euler = transform->EulerAngles();
  // std::clamp is undefined when its lower bound is above the upper one, so the two fields are
  // ordered first.
  const float lo = std::min(min, max), hi = std::max(min, max);
  transform->SetEulerAngles({std::clamp(euler.x, lo, hi), std::clamp(euler.y, lo, hi), 0});
  transform->LookAt(target);
}

}  // namespace vk::guns
