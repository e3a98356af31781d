#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace vk::view3d {

// An axis-aligned box.
struct Bounds {
  engine::Vector3 center;
  engine::Vector3 extents;  // half the size

  static Bounds FromMinMax(engine::Vector3 min, engine::Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  engine::Vector3 Min() const { return center - extents; }
  engine::Vector3 Max() const { return center + extents; }
  engine::Vector3 Size() const { return extents * 2.0f; }
  bool Contains(engine::Vector3 p) const;
  void Encapsulate(engine::Vector3 p);
  bool operator==(const Bounds&) const = default;
};

// Triangles in the object's space. Front faces wind counterclockwise as seen from outside on a
// y-up screen; in the engine's left-handed space that makes Vector3::Cross(b - a, c - a) point
// *into* the solid, so the outward face normal is Cross(c - a, b - a).
class Mesh {
 public:
  std::string name;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;  // one per vertex, unit, outward
  std::vector<engine::Color> colors;     // one per vertex, or none (the material's colour alone)
  std::vector<int> triangles;            // three vertex indices per triangle
  Bounds bounds;

  int TriangleCount() const { return int(triangles.size() / 3); }
  void RecalculateBounds();
  // Smooth normals: the area-weighted outward normals of the faces around each vertex.
  void RecalculateNormals();
  // Indices in range, a whole number of triangles, per-vertex arrays of the right length; a
  // mesh built from data is checked before it is drawn.
  bool IsValid(std::string* why = nullptr) const;

  // Centred on the origin, flat-shaded faces.
  static std::shared_ptr<Mesh> Box(engine::Vector3 size);
  // Axis along y, centred on the origin; smooth sides, flat caps.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
  // A ramp in the box of `size` centred on the origin: a flat bottom, a vertical back at +z and
  // a slope rising from the bottom front edge to the top back edge.
  static std::shared_ptr<Mesh> Wedge(engine::Vector3 size);
  // Latitude rings from the top pole (+y) down, `segments` around; smooth.
  static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments);
};

// Twice the signed area of a screen triangle in y-up pixels: positive for a front face.
inline float SignedArea(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace vk::view3d
