#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

namespace vk::gallery {

// A flying bullet: a free body without gravity that flies along its forward direction and dies
// on the first wall or target it touches, or once it is as far from its start as a shot reaches.
class Projectile : public engine::Component, public physics::ContactHandler {
 public:
  float speed = 30;
  std::string hitEffect = "GalleryImpact";
  float range = 1000;

  void OnFirstFrame() override;
  void Tick() override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void Death();
  bool Dead() const { return dead_; }
  // Steers for this point of `target` (in its own space) while it stands and can be hit.
  void Follow(engine::GameObject* target, engine::Vector3 localPoint);

 private:
  engine::Vector3 start_{};
  uint64_t followId_ = 0;
  engine::Vector3 followPoint_{};
  bool dead_ = false;
};

// Removes its object a fixed time after it appeared (impacts, shells).
class Lifetime : public engine::Component {
 public:
  float seconds = 1;
  void OnFirstFrame() override;
};

}  // namespace vk::gallery
