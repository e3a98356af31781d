#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Forward.h"
#include "platform/engine/GameObject.h"
#include "platform/view3d/Material.h"
#include "platform/view3d/Mesh.h"
#include "rewards/gallery/GalleryContent.h"

// The gallery's 3D templates, built from its content: targets, the flying bullet, shells,
// impacts and bullet holes.
namespace vk::gallery {

inline constexpr const char* kBulletTemplate = "GalleryBullet";
inline constexpr const char* kShellTemplate = "GalleryShell";
inline constexpr const char* kImpactTemplate = "GalleryImpact";

// A mesh object under `parent`, drawn in one flat colour.
engine::GameObject* Solid(const std::string& name, engine::Transform* parent,
                          std::shared_ptr<view3d::Mesh> mesh, engine::Color colour,
                          engine::Vector3 position = {}, engine::Vector3 rotation = {});

// The template name of target k of set s: "Target_<s>_<k>".
std::string TargetTemplateName(size_t set, size_t k);

struct GalleryTemplateNames {
  std::vector<std::vector<std::string>> targetSets;
  std::vector<std::string> bulletHoles;
};

// Registers every template; targets stand upright in the world when spawned at `spawnRotation`.
GalleryTemplateNames RegisterGalleryTemplates(engine::Engine& engine,
                                              const GalleryContent& content);

}  // namespace vk::gallery
