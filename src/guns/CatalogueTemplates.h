#pragma once

#include <memory>
#include <string>
#include <vector>

#include "guns/Catalogue.h"
#include "guns/GunPartyPrefab.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Transform.h"
#include "platform/view3d/Mesh.h"

namespace vk::guns {

inline constexpr const char* kDissolveAmount = "_DissolveAmount";

// A solid's mesh, painted in its colour through the vertex colours.
std::shared_ptr<view3d::Mesh> BuildSolidMesh(const SolidData& solid);

// One template per gun, named GunData::templateName ("Gun_T800"). An instance is
//   <root>                 GunPartyPrefab filled from the catalogue
//     <keyForTranslate>    one child per part, in row order
//       <key>_<k>          one child per solid: MeshFilter + MeshRenderer
// Every renderer of a part holds the same shared Material (white, the paint is in the vertex
// colours), with "_DissolveAmount" at MaskRange.Min, so one SetFloat on
// meshRendererParty->sharedMaterial dissolves the whole piece. Meshes are built once here and
// shared by all instances.
void RegisterGunTemplates(engine::Engine& engine, const Catalogue& catalogue);

// The template names in catalogue order, for the wallet's list of guns.
std::vector<std::string> TemplateNames(const Catalogue& catalogue);

// Per gun index, five stop objects "CamStop_<gunIndex>_<k>" under `parent`, placed at the
// catalogue's positions and rotations in the parent's space. Those are authored around the
// model's centre, so the parent belongs where the model sits (the gun pivot).
std::vector<DataPivotForCam> BuildCameraStops(engine::Engine& engine, const Catalogue& catalogue,
                                              engine::Transform* parent);

}  // namespace vk::guns
