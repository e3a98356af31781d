#include "platform/view3d/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/EngineCore.h"
#include "platform/view3d/Camera.h"
#include "platform/view3d/MeshFilter.h"
#include "platform/view3d/MeshRenderer.h"

using namespace vk::view3d;
using vk::engine::Engine;
using vk::engine::Quaternion;
using vk::engine::Vector2;
using vk::engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// `size` is the extent of the bounds. `volume` is that of the faceted mesh where the facets can be
// worked out exactly, with a tight tolerance; otherwise it is that of the ideal solid, with a
// loose one.
struct Case {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  size_t vertices;
  int triangles;
  Vector3 size;
  float volume;
  float volumeTolerance;
};

// The cylinder's volume is that of its eight-sided prism: 8 / 2 * 0.5² * sin 45° is about 0.707,
// times height 2 is about 1.414, against 1.571 for a round one. The sphere has 13 rows of 17
// vertices, and its 12 bands hold 16 * 2 triangles each, except the two at the poles with 16,
// which makes 352.
const Case kCases[] = {
    {"box",
     [] {
       // Corners are not shared between faces, so that each face keeps its flat normal: 6 * 4 = 24
       // vertices.
       return Mesh::Box({1, 2, 3});
     },
     24,
     12,
     {1, 2, 3},
     6,
     1e-4f},
    {"cylinder",
     [] { return Mesh::Cylinder(0.5f, 2, 8); },
     36,
     32,
     {1, 2, 1},
     4 * 0.25f * std::sin(2 * kPi / 8) * 2,
     1e-4f},
    {"wedge",
     [] {
       // Two triangular ends and three quads give 2 * 3 + 3 * 4 = 18 vertices and 2 + 3 * 2 = 8
       // triangles. The volume is half the enclosing box, 2 * 1 * 3 / 2 = 3.
       return Mesh::Wedge({2, 1, 3});
     },
     18,
     8,
     {2, 1, 3},
     3,
     1e-4f},
    {"sphere",
     [] { return Mesh::Sphere(1, 12, 16); },
     13 * 17,
     2 * 16 * 11,
     {2, 2, 2},
     4.0f / 3 * kPi,
     0.3f},  // the polyhedron sits just inside the sphere
};

// The operands are swapped from the usual (b - a) x (c - a) because the axes are left-handed. For
// (0,0,0), (1,0,0), (0,1,0) it gives (0, 0, -1), toward a viewer on the -z side who sees the three
// run counterclockwise. The length is twice the triangle's area, not 1.
Vector3 Outward(const Mesh& m, int tri) {
  const Vector3 a = m.vertices[size_t(m.triangles[size_t(3 * tri)])];
  const Vector3 b = m.vertices[size_t(m.triangles[size_t(3 * tri + 1)])];
  const Vector3 c = m.vertices[size_t(m.triangles[size_t(3 * tri + 2)])];
  return Vector3::Cross(c - a, b - a);
}

TEST(MeshTest, FactoriesAreClosedOutwardAndCounterclockwise) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto mesh = c.make();
    std::string why;
    ASSERT_TRUE(mesh->IsValid(&why)) << why;
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    EXPECT_EQ(mesh->normals.size(), c.vertices);
    EXPECT_EQ(mesh->colors.size(), c.vertices);
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    EXPECT_NEAR(mesh->bounds.Size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(mesh->bounds.Size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(mesh->bounds.Size().z, c.size.z, 1e-4f);

    // The shapes are convex, so the mean of the vertices lies inside and each normal must point
    // away from it.
    Vector3 inside{};
    for (const Vector3& v : mesh->vertices) inside += v;
    inside = inside / float(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      EXPECT_NEAR(mesh->normals[i].Magnitude(), 1, 1e-4f);
      EXPECT_GT(Vector3::Dot(mesh->normals[i], mesh->vertices[i] - inside), 0) << "vertex " << i;
    }
    // The signed volume comes out positive and right only if every face winds the same way
    // and the surface has no holes.
    float volume = 0;
    for (int t = 0; t < mesh->TriangleCount(); ++t) {
      const Vector3 a = mesh->vertices[size_t(mesh->triangles[size_t(3 * t)])];
      const Vector3 b = mesh->vertices[size_t(mesh->triangles[size_t(3 * t + 1)])];
      const Vector3 cc = mesh->vertices[size_t(mesh->triangles[size_t(3 * t + 2)])];
      // Signed volume of the tetrahedron between the origin and this face. The order matches
      // Outward, so an outward face seen from an inner origin adds and a flipped one subtracts.
      volume += Vector3::Dot(a, Vector3::Cross(cc, b)) / 6;
      const Vector3 n = mesh->normals[size_t(mesh->triangles[size_t(3 * t)])];
      // Ties the stored normals to the winding: lighting uses the former and culling the latter.
      EXPECT_GT(Vector3::Dot(Outward(*mesh, t), n), 0) << "triangle " << t;
    }
    EXPECT_NEAR(volume, c.volume, c.volumeTolerance);
  }
}

TEST(MeshTest, FacesTowardTheCameraAreCounterclockwiseOnScreen) {
  Engine engine;
  auto* cam = engine.CreateObject("cam")->AddComponent<Camera>();
  const Vector2 screen{540, 960};
  for (const Vector3 eye : {Vector3{0, 0, -6}, Vector3{4, 3, 5}, Vector3{-3, -4, 2}}) {
    cam->transform->SetPosition(eye);
    cam->transform->LookAt({});
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      const auto mesh = c.make();
      int front = 0;
      for (int t = 0; t < mesh->TriangleCount(); ++t) {
        const Vector3 a = mesh->vertices[size_t(mesh->triangles[size_t(3 * t)])];
        // Positive when the eye is on the outer side of the triangle's plane.
        const float facing = Vector3::Dot(Outward(*mesh, t), eye - a);
        // A triangle seen edge-on projects to almost no area, and rounding alone would decide its
        // sign.
        if (std::fabs(facing) < 1e-4f) continue;
        Vector2 s[3];
        for (int k = 0; k < 3; ++k) {
          const Vector3 p = cam->WorldToScreenPoint(
              mesh->vertices[size_t(mesh->triangles[size_t(3 * t + k)])], screen);
          s[k] = {p.x, p.y};
        }
        EXPECT_EQ(SignedArea(s[0], s[1], s[2]) > 0, facing > 0) << "triangle " << t;
        front += facing > 0;
      }
      // Makes sure the loop did compare visible triangles and didn't skip them all.
      EXPECT_GT(front, 0);
    }
  }
}

TEST(MeshTest, RecalculateNormalsAndValidation) {
  auto box = Mesh::Box({2, 2, 2});
  // A copy, because RecalculateNormals overwrites the mesh's own list.
  const auto flat = box->normals;
  box->RecalculateNormals();
  EXPECT_EQ(box->normals.size(), flat.size());
  for (size_t i = 0; i < flat.size(); ++i)
    EXPECT_NEAR(Vector3::Dot(box->normals[i], flat[i]), 1, 1e-5f);

  Mesh bad;
  bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow the indices 0 to 2, so 3 is the first bad one.
  bad.triangles = {0, 1, 3};
  std::string why;
  EXPECT_FALSE(bad.IsValid(&why));
  EXPECT_NE(why.find("out of range"), std::string::npos);
  // Every index is in range now, but two of them don't make a triangle.
  bad.triangles = {0, 1};
  EXPECT_FALSE(bad.IsValid());
  bad.RecalculateNormals();  // must not read past the vertices
  EXPECT_EQ(bad.normals.size(), 3u);
}

TEST(MeshTest, RendererWorldBoundsFollowTheTransform) {
  Engine engine;
  auto* obj = engine.CreateObject("gun");
  obj->AddComponent<MeshFilter>()->mesh = Mesh::Box({1, 2, 3});
  auto* r = obj->AddComponent<MeshRenderer>();
  obj->transform->SetPosition({5, 0, 0});
  obj->transform->SetRotation(Quaternion::Euler({0, 90, 0}));
  obj->transform->SetLocalScale({2, 2, 2});
  const Bounds b = r->WorldBounds();
  EXPECT_NEAR(b.center.x, 5, 1e-4f);
  // The scale of 2 makes the box 2 by 4 by 6, and the quarter turn about y swaps x and z.
  EXPECT_NEAR(b.Size().x, 6, 1e-4f);
  EXPECT_NEAR(b.Size().y, 4, 1e-4f);
  EXPECT_NEAR(b.Size().z, 2, 1e-4f);
}

TEST(MeshTest, MaterialInstanceLeavesTheSharedOneAlone) {
  Engine engine;
  auto shared = std::make_shared<Material>("Gun", vk::engine::Color{1, 0, 0});
  shared->SetFloat("_DissolveAmount", 1);
  auto* a = engine.CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = engine.CreateObject("b")->AddComponent<MeshRenderer>();
  a->sharedMaterial = b->sharedMaterial = shared;

  // From here on `a` draws a private copy, while `b` still points at the shared material.
  Material& own = a->material();
  EXPECT_EQ(own.GetFloat("_DissolveAmount"), 1) << "copied from the shared one";
  EXPECT_EQ(own.color, shared->color);
  own.SetFloat("_DissolveAmount", 0.25f);
  own.SetColor("_EmissionColor", vk::engine::Color::Black());
  EXPECT_EQ(&a->material(), &own) << "one instance per renderer";
  EXPECT_EQ(a->sharedMaterial.get(), &own) << "the renderer now draws its instance";
  EXPECT_EQ(shared->GetFloat("_DissolveAmount"), 1);
  EXPECT_FALSE(shared->HasColor("_EmissionColor"));
  EXPECT_EQ(b->sharedMaterial, shared);

  EXPECT_FALSE(shared->HasFloat("_Missing"));
  EXPECT_EQ(shared->GetFloat("_Missing", 7), 7);
  EXPECT_EQ(own.GetColor("_EmissionColor"), vk::engine::Color::Black());

  // A new shared material replaces the instance; the next material() copies the new one.
  auto other = std::make_shared<Material>("Gold");
  a->sharedMaterial = other;
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_FALSE(a->material().HasFloat("_DissolveAmount"));
  // Asking for material() made a copy again, so the renderer no longer points at `other`.
  EXPECT_NE(a->sharedMaterial, other);

  auto* bare = engine.CreateObject("c")->AddComponent<MeshRenderer>();
  // With no shared material to copy, the renderer still hands out a usable white one.
  EXPECT_EQ(bare->material().color, vk::engine::Color::White());
}

}  // namespace
