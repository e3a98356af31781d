#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "guns/GunPartyPrefab.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"

namespace vk::guns {

enum class Shape { Box, Cylinder, Wedge, Sphere };

// One simple solid of a part's 3D piece, in the gun model's space (+z forward, y up).
struct SolidData {
  Shape shape = Shape::Box;
  engine::Vector3 size{1, 1, 1};  // box and wedge
  float radius = 0.5f;            // cylinder and sphere
  float height = 1;               // cylinder (along its own y)
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  engine::Vector3 scale{1, 1, 1};
  engine::Color colour;
};

struct PartData {
  GunPartyInPrefab party;  // idParty is the row index; the scene references stay empty
  std::vector<SolidData> piece;
};

// A camera stop relative to the model's centre.
struct CameraStopData {
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
};

inline constexpr int kCameraStopCount = 5;

struct GunData {
  int id = -1;  // gun index - 1
  std::string name;
  std::string icon;
  std::string templateName;  // "Gun_" + the name's letters and digits
  std::vector<CategoryPreset> categories;
  std::vector<PartData> parts;
  std::array<CameraStopData, kCameraStopCount> cameraStops{};
};

struct Catalogue {
  std::vector<GunData> guns;  // catalogue order: the position is the gun index
};

using CatalogueResult = Result<Catalogue>;

// The shipped catalogue resource.
inline constexpr std::string_view kCatalogueResource = "Guns/catalogue";

// Parses and checks a catalogue. An error names the source, the gun by index and name, the part
// or camera stop by 0-based position and the field, e.g.
//   assets/Guns/catalogue.json: gun 3 "Air": part 2: missing "keyForTranslate"
// The game refuses to start on one; nothing here throws.
CatalogueResult ParseCatalogue(std::string_view jsonText, std::string_view sourceName);
CatalogueResult LoadCatalogueFile(const std::filesystem::path& path);
// The shipped catalogue, from the assets folder.
CatalogueResult LoadCatalogue();

}  // namespace vk::guns
