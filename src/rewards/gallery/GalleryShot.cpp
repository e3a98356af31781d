#include <algorithm>
#include <cmath>

#include "device/SoundController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Raycast.h"
#include "platform/view3d/Camera.h"
#include "rewards/gallery/Projectile.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/gallery/ShootingRangeObject.h"

namespace vk::gallery {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kFlashSeconds = 0.3f;
constexpr float kLongFlashSeconds = 1.0f;  // the m134's
constexpr float kReloadShowSeconds = 0.3f;
constexpr float kRecoilSeconds = 0.2f;
constexpr float kBulletHoleLift = 0.1f;
constexpr float kShellSeconds = 1.5f;
// The marker sits this share of the way from the camera to the targets' plane, so it is drawn
// in front of them; the shot runs through it to whatever lies behind.
constexpr float kMarkerDepth = 0.8f;
// A flying bullet never starts nearer the camera than this, whatever the muzzle's place.
constexpr float kBulletLeadIn = 0.5f;
}  // namespace

void ShootingGalleryController::Shoot() {
  ShootingGunData* gun = curGunData;
  if (!shootingGalleryIsActive || !gun) return;
  engine::Engine& engine = gameObject->GetEngine();

  if (gun->muzleFlash && !tween::ReducedMotion()) {
    gun->muzleFlash->SetActive(true);
    Invoke("HideMuzleFlash", gun->curGun == GunKind::m134 ? kLongFlashSeconds : kFlashSeconds);
  }
  if (gun->bulletOut) EjectShell();
  sdk::Haptics::LightImpulse();
  curBullets -= 1;
  RefreshUI();
  device::SoundController::PlaySound(gun->shootClip);
  if (curBullets <= 0) ReloadGun();

  if (gun->curProjectile == typeProjectile::physBullet) {
    FireBullet(*gun);
    return;
  }

  if (!cam || !spriteAim) return;
  const Vector3 origin = cam->transform->Position();
  const Vector3 aim = spriteAim->LocalPosition();
  physics::RaycastHit hit;
  if (!physics::Physics::Raycast(origin, aim - origin, &hit, kShotRange, kShotLayerMask)) return;

  const float rx = engine.random.Range(-gun->randomSpread.x, gun->randomSpread.x);
  const float ry = engine.random.Range(0.1f, gun->randomSpread.y);
  tween::Kill(spriteAim);
  tween::MoveLocal(spriteAim, {aim.x, aim.y + ry, aim.z + rx}, kRecoilSeconds);

  if (hit.gameObject->CompareTag("object")) {
    if (auto* target = hit.gameObject->GetComponentInParent<ShootingRangeObject>()) target->HitMe();
  } else if (hit.gameObject->CompareTag("wall")) {
    InstantiateBulletHole(hit);
  }
}

void ShootingGalleryController::FireBullet(const ShootingGunData& gun) {
  engine::Engine& engine = gameObject->GetEngine();
  const engine::Transform* pivot = gun.pivotForProjectile ? gun.pivotForProjectile : gun.transform;
  // Under the gallery, like everything of a level, so leaving takes it along.
  engine::GameObject* bullet =
      engine.Instantiate(gun.projectile, spawnPoint ? spawnPoint->Parent() : nullptr);
  if (!bullet) return;
  auto* projectile = bullet->GetComponent<Projectile>();
  if (projectile) projectile->range = kShotRange;
  if (!cam || !spriteAim) {
    bullet->transform->SetPosition(pivot->Position());
    bullet->transform->SetRotation(pivot->Rotation());
    return;
  }
  // The bullet flies down the same line a ray shot takes, from the camera through the marker,
  // joining it where the muzzle is, so it lands on what the crosshair covers. Leaving the muzzle
  // on the barrel's own line, it would pass beside or over the point aimed at.
  const Vector3 origin = cam->transform->Position();
  const Vector3 toAim = spriteAim->LocalPosition() - origin;
  if (toAim.Magnitude() < 1e-4f) {
    bullet->transform->SetPosition(pivot->Position());
    bullet->transform->SetRotation(pivot->Rotation());
    return;
  }
  const Vector3 direction = toAim.Normalized();
  const float along = std::max(kBulletLeadIn, Vector3::Dot(pivot->Position() - origin, direction));
  const Vector3 start = origin + direction * along;
  bullet->transform->SetPosition(start);
  bullet->transform->LookAt(start + direction);

  // A target rides on while the bullet is in the air: the bullet keeps to the point of it that
  // was under the crosshair, as an instant shot would have struck it.
  physics::RaycastHit hit;
  if (projectile &&
      physics::Physics::Raycast(origin, direction, &hit, kShotRange, kShotLayerMask) &&
      hit.gameObject->CompareTag("object"))
    projectile->Follow(hit.gameObject, hit.gameObject->transform->InverseTransformPoint(hit.point));
}

void ShootingGalleryController::ReloadGun() {
  sdk::Haptics::LightImpulse();
  if (curAnimator) curAnimator->Play("Reload");
  if (curGunData) device::SoundController::PlaySound(curGunData->reloadClip);
  curBullets = maxBullets;
  StartCoroutine(RefreshUIAfter(kReloadShowSeconds));
  // A gun with hideMuzle set keeps its flash here and in HideMuzleFlash; InitGun turns it off
  // whatever the flag says.
  if (curGunData && curGunData->muzleFlash && !curGunData->hideMuzle)
    curGunData->muzleFlash->SetActive(false);
}

engine::Routine ShootingGalleryController::RefreshUIAfter(float seconds) {
  co_await engine::Wait(seconds);
  RefreshUI();
}

void ShootingGalleryController::HideMuzleFlash() {
  if (curGunData && curGunData->muzleFlash && !curGunData->hideMuzle)
    curGunData->muzleFlash->SetActive(false);
}

void ShootingGalleryController::InstantiateBulletHole(const physics::RaycastHit& _hit) {
  if (allBulletHits.empty()) return;
  engine::Engine& engine = gameObject->GetEngine();
  const std::string& name =
      allBulletHits[size_t(engine.random.Range(0, int(allBulletHits.size())))];
  engine::GameObject* hole = engine.Instantiate(name, spawnPoint ? spawnPoint->Parent() : nullptr);
  if (!hole) return;
  // The hole needs its position before LookAt, which turns it from where it stands to face along
  // the surface normal. Forward is then the normal, and the last step lifts the hole 0.1 off the
  // surface along it.
  hole->transform->SetPosition(_hit.point);
  hole->transform->LookAt(_hit.point + _hit.normal);
  hole->transform->SetPosition(_hit.point + hole->transform->Forward() * kBulletHoleLift);
  // A long session must not grow without bound: the oldest holes go first.
  bulletHoles_.push_back(hole->id);
  // The floor of 1 keeps the hole just made even when maxBulletHoles is zero or negative.
  while (int(bulletHoles_.size()) > std::max(1, maxBulletHoles)) {
    if (engine::GameObject* old = engine.ObjectById(bulletHoles_.front())) engine::Destroy(old);
    bulletHoles_.pop_front();
  }
}

void ShootingGalleryController::ClearBulletHoles() {
  engine::Engine& engine = gameObject->GetEngine();
  for (const uint64_t id : bulletHoles_)
    if (engine::GameObject* hole = engine.ObjectById(id)) engine::Destroy(hole);
  bulletHoles_.clear();
}

void ShootingGalleryController::EjectShell() {
  engine::Engine& engine = gameObject->GetEngine();
  const ShootingGunData& gun = *curGunData;
  engine::GameObject* shell =
      engine.Instantiate(gun.shellTemplate, spawnPoint ? spawnPoint->Parent() : nullptr);
  if (!shell) return;
  shell->transform->SetPosition(gun.bulletOut->Position());
  shell->transform->SetRotation(gun.bulletOut->Rotation());
  if (auto* body = shell->GetComponent<physics::Rigidbody>()) {
    // Out to the side and up, a little different every time.
    const Vector3 side = gun.bulletOut->Right();
    body->SetVelocity(side * engine.random.Range(1.5f, 2.5f) +
                      Vector3{0, engine.random.Range(1.5f, 2.5f), 0});
    body->SetAngularVelocity(
        {engine.random.Range(-10.0f, 10.0f), 0, engine.random.Range(-10.0f, 10.0f)});
  }
  if (auto* life = shell->GetComponent<Lifetime>()) life->seconds = kShellSeconds;
}

Vector3 ShootingGalleryController::AimPointUnderPointer() const {
  const Vector2 p = gameObject->GetEngine().input.PointerPosition();
  // The camera's view is laid out in canvas units, counted from the bottom-left corner.
  const Vector2 size{ui::Canvas::kReferenceWidth, ui::Canvas::kReferenceHeight};
  // Pointer positions count from the middle of the canvas, so half its size is added: (0, 0)
  // becomes the centre of the view.
  const view3d::Ray ray = cam->ScreenPointToRay({p.x + size.x * 0.5f, p.y + size.y * 0.5f}, size);
  const float plane = spawnPoint ? spawnPoint->Position().x : 0;
  const Vector3 camPos = cam->transform->Position();
  if (std::abs(ray.direction.x) < 1e-4f) return spriteAim->LocalPosition();
  // Steps along the ray to the plane of constant x. With the origin at x = -10, the plane at 0 and
  // direction x = 0.5, t is 20. A ray nearly parallel to the plane, or a plane behind the camera,
  // leaves the marker where it is.
  const float t = (plane - ray.origin.x) / ray.direction.x;
  if (t <= 0) return spriteAim->LocalPosition();
  const Vector3 onPlane = ray.GetPoint(t);
  return camPos + (onPlane - camPos) * kMarkerDepth;
}

void ShootingGalleryController::FollowPointer() {
  if (!spriteAim || !cam) return;
  engine::Engine& engine = gameObject->GetEngine();
  const Vector2 p = engine.input.PointerPosition();
  if (p == followedPointer_) return;
  // Only the gallery itself aims: a finger on Fire or any other control of the screen leaves
  // the marker where it was, so Fire shoots where the crosshair is, not under the button.
  if (shootArea && ui::RaycastUi(engine, p) != shootArea) return;
  followedPointer_ = p;
  tween::Kill(spriteAim);
  spriteAim->SetLocalPosition(AimPointUnderPointer());
}

void ShootingGalleryController::ShootAtPointer() {
  FollowPointer();
  Shoot();
}

}  // namespace vk::gallery

namespace vk::gallery {

void GalleryGunPose::Tick() {
  const ShootingGalleryController* gallery = ShootingGalleryController::Instance();
  if (gallery && gallery->spriteAim) {
    const engine::Quaternion from = transform->Rotation();
    transform->LookAt(gallery->spriteAim->Position());
    const engine::Quaternion to = transform->Rotation();
    transform->SetRotation(
        engine::Quaternion::Slerp(from, to, turnSpeed * engine::Time::DeltaTime()));
  }
  if (!model) return;
  const auto* animator = GetComponent<anim::Animator>();
  float dip = 0;
  if (animator && animator->IsInState("Reload"))
    dip = reloadDip * std::sin(3.14159265f * std::clamp(animator->NormalizedTime(), 0.0f, 1.0f));
  model->SetLocalEulerAngles({dip, 0, 0});
}

}  // namespace vk::gallery
