#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

// What a designer sets for the shooting gallery, in assets/Gallery/gallery.json: the guns, the
// six target sets, the locations, the spawn point and the conveyor speed.
namespace vk::gallery {

// Which gun a gallery gun is; only m134 changes behaviour (its flash stays longer).
enum class GunKind {
  undefined = 0,
  c1911 = 1,
  ak47 = 2,
  rpg7 = 3,
  m249 = 4,
  m134 = 5,
  gravityGun = 6,
  trackPoint = 7,
  sciFi_1 = 8,
  sciFi_2 = 9,
};

enum class typeProjectile { ray = 0, physBullet = 1 };

struct GalleryGunData {
  std::string nameGun;
  GunKind gun = GunKind::undefined;
  std::string icon;  // sprite name for the choice panel
  float countBullets = 10;
  typeProjectile projectile = typeProjectile::ray;
  engine::Vector2 randomSpread{0.05f, 0.2f};
  int damage = 1;
  bool hideMuzle = false;
  bool muzzleFlash = true;
  bool shells = true;
  engine::Color flashColour{1, 0.8f, 0.3f, 1};
  float projectileSpeed = 30;  // physBullet only, units per second
};

enum class TargetShape { Board, Disc, Can };

struct TargetData {
  std::string name;
  int hp = 1;
  TargetShape shape = TargetShape::Board;
  engine::Vector3 size{1, 1, 0.12f};
  int cols = 3, rows = 3;  // how the face breaks into shards
  std::vector<engine::Color> colours;
  engine::Vector3 randomForce{2, 3, 2};
  bool hitMe = false;  // stands still instead of riding the conveyor
};

struct LocationData {
  std::string name;
  engine::Color sky, floor, wall, conveyor, trim;
};

struct GalleryContent {
  float conveyorSpeed = 1;
  engine::Vector3 spawnPosition{};
  engine::Vector3 spawnRotation{};  // Euler degrees
  int maxBulletHoles = 40;
  std::vector<GalleryGunData> guns;
  std::vector<std::vector<TargetData>> targetSets;  // exactly six
  std::vector<LocationData> locations;
};

struct GalleryContentResult {
  GalleryContent content;
  std::string error;  // empty when the content loaded
  bool Ok() const { return error.empty(); }
};

inline constexpr std::string_view kGalleryResource = "Gallery/gallery";
inline constexpr int kTargetSetCount = 6;

// Parses and checks the gallery content; an error names the source, the entry and the field:
//   assets/Gallery/gallery.json: guns[2]: "damage" must be a whole number from 1 to 100
GalleryContentResult ParseGalleryContent(std::string_view jsonText, std::string_view sourceName);
GalleryContentResult LoadGalleryContent();

}  // namespace vk::gallery
