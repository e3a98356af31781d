#include <cmath>
#include <vector>

#include "core/UiController.h"
#include "guns/GunPartyPrefab.h"
#include "platform/tween/Tween.h"

namespace vk::core {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kGalleryGlide = 10;
constexpr int kFirstView = 1;
constexpr int kLastView = 5;

// Normalised linear blend, t clamped: cheaper than a slerp and, since the camera approaches a
// stop by a share of the remaining way every frame, it lands in the same place.
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  // The shorter way round: q and -q are the same turn.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  const float s = 1 - t;
  Quaternion q{a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t};
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length < 1e-6f) return b;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Within this of its stop a glide has arrived and leaves the transform alone: a share of the way
// that is left shrinks to rounding errors, which then move the view by a hair every frame, and a
// picture that never stops changing is drawn at the display's rate for as long as it is shown.
// A thousandth of a unit is a twentieth of a pixel where the gun is seen; a ten-thousandth of a
// turn's component (about a hundredth of a degree) moves it less than a tenth of one.
constexpr float kArrived = 1e-4f;
constexpr float kArrivedDistance = 1e-3f;

bool Near(Quaternion a, Quaternion b) {
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return std::abs(a.x - b.x) < kArrived && std::abs(a.y - b.y) < kArrived &&
         std::abs(a.z - b.z) < kArrived && std::abs(a.w - b.w) < kArrived;
}

void GlideTo(Transform& camera, const Transform& stop, float t) {
  const Vector3 position = camera.Position(), target = stop.Position();
  const Quaternion rotation = camera.Rotation(), turn = stop.Rotation();
  if (Vector3::Distance(position, target) < kArrivedDistance && Near(rotation, turn)) return;
  camera.SetPosition(Vector3::Lerp(position, target, t));
  camera.SetRotation(Lerp(rotation, turn, t));
}

// The stop for view v (1 to 5) of the gun on screen, or nullptr when the scene has none.
const Transform* StopFor(const std::vector<guns::DataPivotForCam>* all, int view, int gunIndex) {
  if (!all || view < kFirstView || view > kLastView) return nullptr;
  if (gunIndex < 0 || gunIndex >= static_cast<int>(all->size())) return nullptr;
  const auto& stops = (*all)[static_cast<size_t>(gunIndex)].allPivotForCamGun;
  const size_t k = static_cast<size_t>(view - 1);
  if (k >= stops.size() || !stops[k]) return nullptr;
  return stops[k]->transform;
}

}  // namespace

void UiController::UpdateGunCamera(float dt) {
  // A player who asked for less motion sees the view cut to its place instead of gliding there.
  const float glide = tween::ReducedMotion() ? 1e6f : 1.0f;
  if (!Game().assembly.animationCompletedPlayed && rotator &&
      !Near(rotator->Rotation(), startRotator))
    rotator->SetRotation(Lerp(rotator->Rotation(), startRotator, dt));

  if (galleryRunning) {
    if (_cameraGun && pivotForShootingGallery)
      GlideTo(*_cameraGun, *pivotForShootingGallery, kGalleryGlide * dt * glide);
    return;
  }

  if (_cameraGun) {
    if (const Transform* stop =
            StopFor(allPivotForCamGun, Game().assembly.curTypeGunPartyInPrefab, GetIdSelectedGun()))
      GlideTo(*_cameraGun, *stop, dt * camSpeedFlow * glide);
  }

  GlideTutorHand(dt);
}

}  // namespace vk::core
