#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/view3d/Mesh.h"

namespace vk::view3d {

// The mesh an object shows; several objects may share one.
class MeshFilter : public engine::Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace vk::view3d
