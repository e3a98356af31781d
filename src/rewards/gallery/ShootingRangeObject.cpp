/*
 * Moves a gallery target along the conveyor, takes its hits and breaks it into shards. Tick slides
 * it until it passes kHaltZ, where a live one stops for good and is reported to the gallery
 * controller. HitMe subtracts the current gun's damage from curHp, and the hit that empties it
 * takes the target off the controller's lists and starts the delayed removal. Flash counts down
 * and switches off the object it sits on.
 */
#include "rewards/gallery/ShootingRangeObject.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "rewards/gallery/ShootingGalleryController.h"

namespace vk::gallery {

using engine::Vector3;

namespace {
void Show(engine::GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}
}  // namespace

ShootingRangeObject::ShootingRangeObject() {
  RegisterInvokable("DestroyMeInvoke", [this] { DestroyMeInvoke(); });
}

void ShootingRangeObject::OnCreate() {
  Show(hpContainer, false);
  if (auto* gallery = ShootingGalleryController::Instance()) speed = gallery->speedConveyor;
  // A later change to hp alone rescales the bar but heals nothing, since damage is counted in
  // curHp.
  curHp = float(hp);
  RefreshUI();
}

void ShootingRangeObject::Tick() {
  if (stoped) return;
  if (!hitMe)
    transform->SetPosition(transform->Position() -
                           transform->Up() * (engine::Time::DeltaTime() * speed / kSpeedDivisor));
  const float z = transform->Position().z;
  if (z < kHaltZ && curHp > 0) {
    stoped = true;
    if (auto* gallery = ShootingGalleryController::Instance()) gallery->AddObjectInStopList(this);
  }
  // A dead target that had not halted rides on and may go here before the delayed removal. One
  // killed after halting returns at the top of Tick, so only the Invoke in HitMe removes it.
  if (curHp <= 0 && z < kGoneZ) engine::Destroy(gameObject);
}

void ShootingRangeObject::RefreshUI() {
  if (!hpBar || hp <= 0) return;
  const Vector3 s = hpBar->LocalScale();
  // With hp 3 and curHp 2 the fill is 0.67. Damage 2 on a last point leaves curHp at -1, which the
  // clamp shows as an empty bar, not a mirrored one.
  hpBar->SetLocalScale({std::max(0.0f, curHp / float(hp)), s.y, s.z});
}

void ShootingRangeObject::DestroyMeInvoke() {
  engine::Destroy(gameObject);
}

void ShootingRangeObject::HitMe() {
  if (curHp <= 0) return;  // its collider is off; a late contact of the same step finds it gone
  ShootingGalleryController* gallery = ShootingGalleryController::Instance();
  const int damage = gallery && gallery->curGunData ? gallery->curGunData->damage : 1;
  curHp -= float(damage);
  RefreshUI();
  Show(hpContainer, true);
  // Switched off and on again, so every hit flashes anew (unless the player asked for less).
  for (engine::GameObject* effect : {HitEffect, HitEffect_second})
    if (effect && !tween::ReducedMotion()) {
      effect->SetActive(false);
      effect->SetActive(true);
    }
  if (curHp > 0) return;

  Show(deathEffect, true);
  if (gallery) {
    std::erase(gallery->allSpawnedObjects, gameObject);
    gallery->HitTarget();
  }
  if (selfCollider) selfCollider->SetEnabled(false);
  Show(normalObject, false);
  Show(shadow, false);
  Show(hpContainer, false);
  // Done after HitTarget, so during that call this list still holds the dead target.
  if (gallery) std::erase(gallery->allSpawnedShootingRangeObject, this);
  Invoke("DestroyMeInvoke", kDestroyDelay);

  engine::Random& random = gameObject->GetEngine().random;
  for (physics::Rigidbody* shard : allShardsObject) {
    if (!shard) continue;
    shard->gameObject->SetActive(true);
    shard->SetUseGravity(true);
    shard->SetKinematic(false);
    const Vector3 v{random.Range(-randomForce.x, randomForce.x),
                    random.Range(-randomForce.y, randomForce.y),
                    random.Range(-randomForce.z, randomForce.z)};
    shard->SetVelocity(v);
    // The torque reuses the flight vector, so a faster shard also gets the stronger spin.
    shard->AddTorque(v * kTorqueFactor);
  }
}

void Flash::OnEnable() {
  left_ = seconds;
}

void Flash::Tick() {
  left_ -= engine::Time::DeltaTime();
  if (left_ <= 0) gameObject->SetActive(false);
}

}  // namespace vk::gallery
