#include "guns/Rotator.h"

#include <cmath>

#include "core/UiController.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace vk::guns {

void Rotator::Tick() {
  if (!core::Game().assembly.animationCompletedPlayed) return;
  const engine::Quaternion q =
      transform->LocalRotation() *
      engine::Quaternion::Euler({0, speedRotate * engine::Time::DeltaTime(), 0});
  // The showcase may turn for hours; without this the rounding of each small turn adds up and
  // the quaternion starts to scale the model.
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length <= 0) return;
  transform->SetLocalRotation({q.x / length, q.y / length, q.z / length, q.w / length});
}

}  // namespace vk::guns
