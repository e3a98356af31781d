/*
 * Builds solid meshes, derives their bounds and normals, and checks their arrays. A factory
 * appends vertices and triangles through Builder, which settles each winding from an outward hint,
 * and hands the mesh to Finish for its bounds. Flat faces get vertices of their own, while curved
 * surfaces share theirs between neighbouring triangles. Nothing tracks later edits, so code that
 * changes the vertices has to recalculate bounds and normals itself.
 */
#include "platform/view3d/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"

namespace vk::view3d {

using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends vertices and triangles, turning each triangle so that it faces `outward`; the factories
// then only need to say which way is out, not get every winding right by hand.
struct Builder {
  Mesh& mesh;

  // Grows the three per-vertex arrays in step, which keeps their lengths equal as IsValid demands,
  // and returns the new vertex's index.
  int Add(Vector3 p, Vector3 n) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n.Normalized());
    mesh.colors.push_back(engine::Color::White());
    return int(mesh.vertices.size()) - 1;
  }
  void Tri(int a, int b, int c, Vector3 outward) {
    const auto& v = mesh.vertices;
    const Vector3 inward = Vector3::Cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1); if outward is also
    // (0,0,1), the dot is 1 and the triangle is stored as a, c, b. Only the sign counts, so
    // outward need not be a unit vector.
    if (Vector3::Dot(inward, outward) > 0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  }
  // Corners in order around the quad.
  void Quad(int a, int b, int c, int d, Vector3 outward) {
    // Both halves share the diagonal a-c, so corners given out of order would overlap instead of
    // filling the quad.
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }
  void FlatQuad(const Vector3 (&p)[4], Vector3 n) {
    // The corners are added afresh for this face, so an edge shared with another face keeps a
    // separate normal on each side and looks sharp.
    const int a = Add(p[0], n), b = Add(p[1], n), c = Add(p[2], n), d = Add(p[3], n);
    Quad(a, b, c, d, n);
  }
  void FlatTri(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 n) {
    const int a = Add(p0, n), b = Add(p1, n), c = Add(p2, n);
    Tri(a, b, c, n);
  }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
  mesh->RecalculateBounds();
  return mesh;
}

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p) {
  // Centre and extents both move when one side grows, so the box is rebuilt from its corners: 0..2
  // on x (centre 1, half 1) with p.x = 4 becomes 0..4 (centre 2, half 2).
  const Vector3 lo = Min(), hi = Max();
  *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                     {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting at a vertex rather than at the default box keeps the origin out of the bounds of a
  // mesh that lies away from it.
  bounds = {vertices.front(), {}};
  for (const Vector3& v : vertices) bounds.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  // Sizing the array first clears the old sums and also lets a mesh with a stale normal count pass
  // IsValid. If the mesh is invalid for another reason, the normals stay zero.
  normals.assign(vertices.size(), Vector3{});
  if (!IsValid()) return;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector3 a = vertices[size_t(triangles[i])], b = vertices[size_t(triangles[i + 1])],
                  c = vertices[size_t(triangles[i + 2])];
    // Left unnormalised on purpose: the length is twice the triangle's area, which gives larger
    // faces more weight in the sum.
    const Vector3 outward = Vector3::Cross(c - a, b - a);
    for (size_t k = 0; k < 3; ++k) normals[size_t(triangles[i + k])] += outward;
  }
  for (Vector3& n : normals) n = n.Normalized();
}

// Stops at the first failed check and writes `why` only then. Empty normals or colours pass, and
// so does a mesh with no triangles.
bool Mesh::IsValid(std::string* why) const {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (triangles.size() % 3 != 0) return fail("triangle index count is not a multiple of 3");
  if (!normals.empty() && normals.size() != vertices.size())
    return fail("normal count differs from vertex count");
  if (!colors.empty() && colors.size() != vertices.size())
    return fail("colour count differs from vertex count");
  for (const int i : triangles)
    if (i < 0 || size_t(i) >= vertices.size()) return fail("triangle index out of range");
  return true;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Box";
  Builder b{*mesh};
  const Vector3 h = Abs(size) * 0.5f;
  const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  const float half[3] = {h.x, h.y, h.z};
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes follow cyclically: for axis 1 (y), u runs along z and v along x. The same
    // corner order serves both signs because Tri corrects the winding.
    const Vector3 u = axes[(axis + 1) % 3] * half[(axis + 1) % 3];
    const Vector3 v = axes[(axis + 2) % 3] * half[(axis + 2) % 3];
    for (const float sign : {1.0f, -1.0f}) {
      const Vector3 n = axes[axis] * sign;
      const Vector3 c = n * half[axis];
      b.FlatQuad({c - u - v, c + u - v, c + u + v, c - u + v}, n);
    }
  }
  return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  if (segments < 3) {
    log::Warn("Mesh::Cylinder: {} segments is too few, using 3", segments);
    segments = 3;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Cylinder";
  Builder b{*mesh};
  const float r = std::fabs(radius), hy = std::fabs(height) * 0.5f;
  auto around = [segments](int i) {
    const float a = 2 * kPi * float(i) / float(segments);
    return Vector3{std::cos(a), 0, std::sin(a)};
  };
  // The seam repeats its first column so that each side vertex has one normal.
  for (int i = 0; i <= segments; ++i) {
    // Column i puts its bottom vertex at index 2i and its top one at 2i + 1; the side quads below
    // count on this layout.
    const Vector3 d = around(i);
    b.Add(d * r + Vector3{0, -hy, 0}, d);
    b.Add(d * r + Vector3{0, hy, 0}, d);
  }
  for (int i = 0; i < segments; ++i) {
    const int b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // The mean of the two column directions points out through the middle of the quad. It only
    // decides the winding; shading uses the normals stored per vertex.
    b.Quad(b0, b1, t1, t0, (around(i) + around(i + 1)).Normalized());
  }
  for (const float sign : {1.0f, -1.0f}) {
    const Vector3 n{0, sign, 0};
    // The caps add their own rim vertices, since those of the side carry radial normals.
    const int centre = b.Add(n * hy, n);
    for (int i = 0; i < segments; ++i) b.Add(around(i) * r + n * hy, n);
    // The modulo closes the fan: with 8 segments, i = 7 joins centre + 8 to centre + 1.
    for (int i = 0; i < segments; ++i)
      b.Tri(centre, centre + 1 + i, centre + 1 + (i + 1) % segments, n);
  }
  return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Wedge(Vector3 size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Wedge";
  Builder b{*mesh};
  const Vector3 s = Abs(size);
  const float w = s.x * 0.5f, h = s.y * 0.5f, d = s.z * 0.5f;
  const Vector3 bfl{-w, -h, -d}, bfr{w, -h, -d}, bbr{w, -h, d}, bbl{-w, -h, d};
  const Vector3 tbl{-w, h, d}, tbr{w, h, d};
  b.FlatQuad({bfl, bfr, bbr, bbl}, {0, -1, 0});
  b.FlatQuad({bbl, bbr, tbr, tbl}, {0, 0, 1});
  // The slope runs along (0, s.y, s.z), and (0, s.z, -s.y) is perpendicular to it, facing up and
  // to the front. For size (1, 3, 4) the normal is (0, 0.8, -0.6).
  b.FlatQuad({bfl, bfr, tbr, tbl}, Vector3{0, s.z, -s.y}.Normalized());
  b.FlatTri(bfl, bbl, tbl, {-1, 0, 0});
  b.FlatTri(bfr, bbr, tbr, {1, 0, 0});
  return Finish(mesh);
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
  if (rings < 2 || segments < 3) {
    log::Warn("Mesh::Sphere: {} rings, {} segments is too few, using at least 2 and 3", rings,
              segments);
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Sphere";
  Builder b{*mesh};
  const float r = std::fabs(radius);
  for (int ring = 0; ring <= rings; ++ring) {
    const float theta = kPi * float(ring) / float(rings);
    for (int seg = 0; seg <= segments; ++seg) {
      const float phi = 2 * kPi * float(seg) / float(segments);
      const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi)};
      b.Add(n * r, n);
    }
  }
  const int row = segments + 1;
  const auto& nrm = mesh->normals;
  // The sum of the corner normals points away from the centre, which is all Tri needs to choose
  // the winding.
  auto out = [&nrm](int i0, int i1, int i2) {
    return nrm[size_t(i0)] + nrm[size_t(i1)] + nrm[size_t(i2)];
  };
  // The pole rows collapse to a point, so they get one triangle per segment, not two.
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < segments; ++seg) {
      // i0 and i1 lie on the upper ring, i2 and i3 below them. With 8 segments a row has 9
      // vertices, so ring 1, segment 2 gives 11, 12, 20 and 21.
      const int i0 = ring * row + seg, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      if (ring != 0) b.Tri(i0, i2, i1, out(i0, i2, i1));
      if (ring != rings - 1) b.Tri(i1, i2, i3, out(i1, i2, i3));
    }
  return Finish(mesh);
}

}  // namespace vk::view3d
