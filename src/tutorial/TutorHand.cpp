/*
 * Starts the hand's endless scale tween once, on its first frame.
 */
#include "tutorial/TutorHand.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace vk::tutorial {

void tutor_hand::OnFirstFrame() {
  // The peak comes from x alone: scale 1 with size 0.3 swells to 1.3 on all axes.
  const float to = transform->LocalScale().x + size;
  tween::Scale(transform, engine::Vector3{to, to, to}, kPulseSeconds)
      .SetEase(tween::Ease::InSine)
      .SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace vk::tutorial
