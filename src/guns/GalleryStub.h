#pragma once

// The shooting gallery's running flag, which the gun view camera obeys; the gallery itself comes
// later. With no gallery there is no instance, so the camera never heads for it.
namespace vk::gallery {
class ShootingGalleryController {
 public:
  static inline ShootingGalleryController* Instance = nullptr;
  bool shootingGalleryIsActive = false;
};
}  // namespace vk::gallery
