#include "rewards/gallery/Projectile.h"

#include "platform/engine/EngineCore.h"
#include "rewards/gallery/ShootingRangeObject.h"

namespace vk::gallery {

void Projectile::OnFirstFrame() {
  start_ = transform->Position();
  if (auto* body = GetComponent<physics::Rigidbody>()) {
    body->SetUseGravity(false);
    body->SetVelocity(transform->Forward() * speed);
  }
}

void Projectile::Follow(engine::GameObject* target, engine::Vector3 localPoint) {
  followId_ = target ? target->id : 0;
  followPoint_ = localPoint;
}

void Projectile::Tick() {
  if (dead_) return;
  if (followId_) {
    engine::GameObject* target = gameObject->GetEngine().ObjectById(followId_);
    const auto* collider = target ? target->GetComponent<physics::Collider>() : nullptr;
    // Once it is broken (its collider off) or gone, the bullet flies on straight.
    if (!collider || !collider->IsEnabled() || !target->ActiveInHierarchy()) {
      followId_ = 0;
    } else {
      const engine::Vector3 point = target->transform->TransformPoint(followPoint_);
      if (engine::Vector3::Distance(point, transform->Position()) > 1e-3f) transform->LookAt(point);
    }
  }
  // The world moves the body; a graze on the floor must not slow or turn it.
  if (auto* body = GetComponent<physics::Rigidbody>()) {
    body->SetVelocity(transform->Forward() * speed);
    body->SetAngularVelocity({});
  }
  if (engine::Vector3::Distance(transform->Position(), start_) > range) Death();
}

void Projectile::OnCollisionEnter(const physics::Collision& collision) {
  if (dead_ || !collision.gameObject) return;
  if (collision.gameObject->CompareTag("wall")) {
    Death();
  } else if (collision.gameObject->CompareTag("object")) {
    if (auto* target = collision.gameObject->GetComponentInParent<ShootingRangeObject>())
      target->HitMe();
    Death();
  }
}

void Projectile::Death() {
  if (dead_) return;
  dead_ = true;
  // Out of the world at once: a second contact in the same step or frame finds nothing.
  if (auto* collider = GetComponent<physics::Collider>()) collider->SetEnabled(false);
  engine::Engine& engine = gameObject->GetEngine();
  if (!hitEffect.empty() && engine.HasTemplate(hitEffect))
    if (engine::GameObject* effect = engine.Instantiate(hitEffect, transform->Parent()))
      effect->transform->SetPosition(transform->Position());
  engine::Destroy(gameObject);
}

void Lifetime::OnFirstFrame() {
  engine::Destroy(gameObject, seconds);
}

}  // namespace vk::gallery
