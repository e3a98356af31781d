#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::physics {
class Collider;
class Rigidbody;
}  // namespace vk::physics

namespace vk::gallery {

// A target on the conveyor: it rides along its own down axis until it halts at the end, takes
// hits, and falls apart into shards when its hit points are gone.
class ShootingRangeObject : public engine::Component {
 public:
  static constexpr float kHaltZ = -2.2f;
  static constexpr float kGoneZ = -2.5f;
  static constexpr float kSpeedDivisor = 0.65f;
  static constexpr float kDestroyDelay = 7;
  static constexpr float kTorqueFactor = 1000;

  int hp = 1;
  float curHp = 1;
  float speed = 1;
  bool stoped = false;
  bool hitMe = false;
  // The bar: its fill is the local x scale of hpBar; hpContainer holds it and is hidden until
  // the first hit.
  engine::Transform* hpBar = nullptr;
  engine::GameObject* hpContainer = nullptr;
  engine::GameObject* normalObject = nullptr;
  engine::GameObject* shadow = nullptr;
  std::vector<physics::Rigidbody*> allShardsObject;
  engine::Vector3 randomForce{2, 3, 2};
  physics::Collider* selfCollider = nullptr;
  engine::GameObject* HitEffect = nullptr;
  engine::GameObject* HitEffect_second = nullptr;
  engine::GameObject* deathEffect = nullptr;

  void HitMe();
  void RefreshUI();
  void DestroyMeInvoke();
  bool Destroyed() const { return curHp <= 0; }

  ShootingRangeObject();
  void OnCreate() override;
  void Tick() override;
};

// Shown for a moment each time its object is switched on: a hit's flash, a death's burst.
class Flash : public engine::Component {
 public:
  float seconds = 0.25f;
  void OnEnable() override;
  void Tick() override;

 private:
  float left_ = 0;
};

}  // namespace vk::gallery
