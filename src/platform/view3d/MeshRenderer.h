#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/view3d/Material.h"
#include "platform/view3d/Matrix4x4.h"
#include "platform/view3d/Mesh.h"

namespace vk::view3d {

// Draws the object's MeshFilter mesh with sharedMaterial; disabling the component hides it.
class MeshRenderer : public engine::Component {
 public:
  // What is drawn. Several renderers may share one material, so changing it changes them all.
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own material: on first use (or after sharedMaterial was replaced) a copy of
  // the shared one becomes sharedMaterial, so that changes stay on this renderer.
  Material& material();
  bool HasOwnMaterial() const { return instance_ && instance_ == sharedMaterial; }

  // The mesh of the sibling MeshFilter, or nullptr.
  const Mesh* GetMesh() const;
  Matrix4x4 LocalToWorld() const { return LocalToWorldMatrix(*transform); }
  // The mesh's bounds carried into world space (the box around the moved box); empty at the
  // object's position without a mesh.
  Bounds WorldBounds() const;

 private:
  std::shared_ptr<Material> instance_;
};

}  // namespace vk::view3d
