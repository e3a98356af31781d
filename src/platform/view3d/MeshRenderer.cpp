/*
 * Gives a renderer a material of its own on demand and finds its mesh and world-space box through
 * the sibling MeshFilter.
 */
#include "platform/view3d/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/view3d/MeshFilter.h"

namespace vk::view3d {

Material& MeshRenderer::material() {
  if (HasOwnMaterial()) return *instance_;
  instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                             : std::make_shared<Material>("Default");
  instance_->name += " (Instance)";
  // HasOwnMaterial compares these two pointers, so the next call returns this copy instead of
  // making another.
  sharedMaterial = instance_;
  return *instance_;
}

const Mesh* MeshRenderer::GetMesh() const {
  const auto* filter = gameObject->GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Matrix4x4 m = LocalToWorld();
  const Mesh* mesh = GetMesh();
  if (!mesh) return {m.MultiplyPoint3x4({}), {}};
  const engine::Vector3 lo = mesh->bounds.Min(), hi = mesh->bounds.Max();
  Bounds out{m.MultiplyPoint3x4(lo), {}};
  // Each bit of `corner` picks hi or lo for one axis: 5 (binary 101) takes hi x, lo y, hi z.
  // Rotation can make any corner the outermost, so all eight count.
  for (int corner = 1; corner < 8; ++corner)
    out.Encapsulate(m.MultiplyPoint3x4(
        {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
  return out;
}

}  // namespace vk::view3d
