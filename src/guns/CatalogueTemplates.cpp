/*
 * Turns the checked catalogue into things the engine can create: one template per gun and the
 * camera stops. RegisterGunTemplates builds the meshes up front and stores them in a closure; when
 * a template is built, BuildGun creates the object tree around those same meshes. Gun, part and
 * solid positions in the catalogue serve as indices throughout, so the orders must stay aligned.
 */
#include "guns/CatalogueTemplates.h"

#include <fmt/format.h>

#include <utility>

#include "platform/engine/EngineCore.h"
#include "platform/view3d/Material.h"
#include "platform/view3d/MeshFilter.h"
#include "platform/view3d/MeshRenderer.h"

namespace vk::guns {

namespace {

constexpr int kCylinderSegments = 16;
constexpr int kSphereRings = 8;
constexpr int kSphereSegments = 14;

// Entry k belongs to solid k of the part's piece; BuildGun looks meshes up by that position alone.
struct PreparedPart {
  std::vector<std::shared_ptr<view3d::Mesh>> meshes;  // one per solid
};

void BuildGun(engine::GameObject& root, const GunData& gun,
              const std::vector<PreparedPart>& prepared) {
  engine::Engine& engine = root.GetEngine();
  auto* prefab = root.AddComponent<GunPartyPrefab>();
  prefab->nameGun = gun.name;
  prefab->iconGun = gun.icon;
  prefab->_categories = gun.categories;
  prefab->gunAll_3D_Party.reserve(gun.parts.size());

  for (size_t p = 0; p < gun.parts.size(); ++p) {
    const PartData& part = gun.parts[p];
    // A copy, because meshRendererParty is filled in per instance and the captured gun data must
    // stay free of scene references.
    GunPartyInPrefab party = part.party;
    engine::GameObject* holder = engine.CreateObject(party.keyForTranslate, root.transform);
    // Made anew on each build, so dissolving a part of one instance leaves other instances of the
    // gun alone, although they share its meshes.
    auto material = std::make_shared<view3d::Material>(party.keyForTranslate);
    material->SetFloat(kDissolveAmount, party.MaskRange.Min);
    for (size_t k = 0; k < part.piece.size(); ++k) {
      const SolidData& solid = part.piece[k];
      engine::GameObject* obj =
          engine.CreateObject(fmt::format("{}_{}", party.keyForTranslate, k), holder->transform);
      obj->transform->SetLocalPosition(solid.position);
      obj->transform->SetLocalEulerAngles(solid.rotation);
      obj->transform->SetLocalScale(solid.scale);
      obj->AddComponent<view3d::MeshFilter>()->mesh = prepared[p].meshes[k];
      auto* renderer = obj->AddComponent<view3d::MeshRenderer>();
      renderer->sharedMaterial = material;
      if (k == 0) party.meshRendererParty = renderer;
    }
    prefab->gunAll_3D_Party.push_back(std::move(party));
  }
}

}  // namespace

std::shared_ptr<view3d::Mesh> BuildSolidMesh(const SolidData& solid) {
  // A new Shape needs its own case below; without one the mesh stays null and painting it
  // dereferences null.
  std::shared_ptr<view3d::Mesh> mesh;
  switch (solid.shape) {
    case Shape::Box:
      mesh = view3d::Mesh::Box(solid.size);
      break;
    case Shape::Wedge:
      mesh = view3d::Mesh::Wedge(solid.size);
      break;
    case Shape::Cylinder:
      mesh = view3d::Mesh::Cylinder(solid.radius, solid.height, kCylinderSegments);
      break;
    case Shape::Sphere:
      mesh = view3d::Mesh::Sphere(solid.radius, kSphereRings, kSphereSegments);
      break;
  }
  // Needs one colour per vertex, so it can run only after the shape has made its vertices.
  mesh->colors.assign(mesh->vertices.size(), solid.colour);
  return mesh;
}

void RegisterGunTemplates(engine::Engine& engine, const Catalogue& catalogue) {
  for (const GunData& gun : catalogue.guns) {
    std::vector<PreparedPart> prepared;
    prepared.reserve(gun.parts.size());
    for (const PartData& part : gun.parts) {
      PreparedPart& out = prepared.emplace_back();
      for (const SolidData& solid : part.piece) out.meshes.push_back(BuildSolidMesh(solid));
    }
    engine::Template t;
    // The closure holds its own copy of the gun, so the catalogue may be gone by the time a
    // template is built.
    t.build = [gun, prepared = std::move(prepared)](engine::GameObject& root) {
      BuildGun(root, gun, prepared);
    };
    engine.RegisterTemplate(gun.templateName, std::move(t));
  }
}

std::vector<std::string> TemplateNames(const Catalogue& catalogue) {
  std::vector<std::string> names;
  names.reserve(catalogue.guns.size());
  for (const GunData& gun : catalogue.guns) names.push_back(gun.templateName);
  return names;
}

// The outer position is the gun index and the inner one the stop index:
// all[0].allPivotForCamGun[2] is "CamStop_0_2".
std::vector<DataPivotForCam> BuildCameraStops(engine::Engine& engine, const Catalogue& catalogue,
                                              engine::Transform* parent) {
  std::vector<DataPivotForCam> all;
  all.reserve(catalogue.guns.size());
  for (size_t g = 0; g < catalogue.guns.size(); ++g) {
    DataPivotForCam& pivots = all.emplace_back();
    for (size_t k = 0; k < kCameraStopCount; ++k) {
      const CameraStopData& stop = catalogue.guns[g].cameraStops[k];
      engine::GameObject* obj = engine.CreateObject(fmt::format("CamStop_{}_{}", g, k), parent);
      obj->transform->SetLocalPosition(stop.position);
      obj->transform->SetLocalEulerAngles(stop.rotation);
      pivots.allPivotForCamGun.push_back(obj);
    }
  }
  return all;
}

}  // namespace vk::guns
