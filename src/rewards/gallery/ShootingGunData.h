#pragma once

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "rewards/gallery/GalleryContent.h"

namespace vk::anim {
class Animator;
}

namespace vk::gallery {

// One gallery gun: its object is the 3D model the player holds, shown only while it is in play.
class ShootingGunData : public engine::Component {
 public:
  // The content file names them; a gun's code reads them as its own.
  using typeProjectile = gallery::typeProjectile;
  using gun = GunKind;

  std::string nameGun;
  float countBullets = 10;
  anim::Animator* gunAnimator = nullptr;
  std::string projectile = "GalleryBullet";  // template of the flying bullet
  typeProjectile curProjectile = typeProjectile::ray;
  GunKind curGun = GunKind::undefined;
  engine::Vector2 randomSpread{0.05f, 0.2f};
  engine::GameObject* muzleFlash = nullptr;
  // Where shells leave the gun; each shot throws its own.
  engine::Transform* bulletOut = nullptr;
  std::string shellTemplate = "GalleryShell";
  engine::Transform* pivotForProjectile = nullptr;
  audio::ClipPtr shootClip, reloadClip;
  int damage = 1;
  bool hideMuzle = false;
};

}  // namespace vk::gallery

namespace vk::gallery {

// The held gun turns towards the aim marker, and dips while its animator plays "Reload".
class GalleryGunPose : public engine::Component {
 public:
  engine::Transform* model = nullptr;  // the part that dips
  float turnSpeed = 14;
  float reloadDip = 35;  // degrees at the bottom of the dip

  void Tick() override;
};

}  // namespace vk::gallery
