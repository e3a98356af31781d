/*
 * Registers the templates from which the gallery's targets, bullets, shells, impact sparks and
 * bullet holes are made, building their shapes in code from simple meshes. Registration only
 * stores builder functions under names; a builder fills in the root object it is handed. Target
 * builders carry their own copy of the designer's data, while the other builders use fixed sizes.
 * The returned names let the caller instantiate targets by set and pick bullet holes, and the
 * remaining templates go by constant names.
 */
#include "rewards/gallery/GalleryTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"
#include "platform/physics/Physics.h"
#include "platform/view3d/MeshFilter.h"
#include "platform/view3d/MeshRenderer.h"
#include "rewards/gallery/Projectile.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/gallery/ShootingRangeObject.h"

namespace vk::gallery {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using view3d::Mesh;

namespace {

// The face of a target starts at this height, and the target's collider covers the post as well.
constexpr float kPostHeight = 0.35f;
constexpr float kMinColliderDepth = 0.4f;  // thin faces still stop a fast bullet
constexpr float kBarLength = 0.8f;
constexpr Color kPost{0.35f, 0.3f, 0.26f, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kBarBack{0.12f, 0.12f, 0.14f, 1};
constexpr Color kBarFill{0.36f, 0.85f, 0.42f, 1};
constexpr Color kHitFlash{1, 0.95f, 0.6f, 1};
constexpr Color kHitSpark{1, 0.55f, 0.2f, 1};
constexpr Color kBrass{0.85f, 0.66f, 0.25f, 1};
constexpr Color kHole{0.08f, 0.07f, 0.07f, 1};

// Makes a new material for each call, so recolouring one solid leaves the others as they are.
std::shared_ptr<view3d::Material> MaterialOf(Color c) {
  return std::make_shared<view3d::Material>("gallery", c);
}

// A box whose x runs from 0 to its length, so scaling x shortens it from its far end.
std::shared_ptr<Mesh> BarMesh(Vector3 size) {
  auto mesh = Mesh::Box(size);
  for (Vector3& v : mesh->vertices) v.x += size.x * 0.5f;
  // The vertices were moved by hand, so the bounds still describe the centred box until they are
  // computed again.
  mesh->RecalculateBounds();
  return mesh;
}

// One part of a face, used twice by BuildTarget: once in the whole target and once as a shard.
// Both share the mesh, so changing its vertices would alter both.
struct Piece {
  std::shared_ptr<Mesh> mesh;
  Vector3 position;
  Vector3 size;  // for the shard's collider
  bool cylinder = false;
  Color colour;
};

// The face of a target, as the pieces it breaks into. The face looks down -x (towards the
// camera), its width runs along z and its height along y, its foot at y = 0.
std::vector<Piece> FacePieces(const TargetData& t) {
  std::vector<Piece> out;
  // Colours repeat when there are more tones than entries. The list must not be empty; ReadTarget
  // requires at least one.
  const auto colour = [&](size_t i) { return t.colours[i % t.colours.size()]; };
  const float w = t.size.x, h = t.size.y, d = t.size.z;
  // A can is cut only into slices stacked along y, so cols has no effect. With height 0.9 and 3
  // rows each slice is 0.3, centred at 0.15, 0.45 and 0.75, and its mesh is 2% shorter to leave a
  // visible seam.
  if (t.shape == TargetShape::Can) {
    const float slice = h / float(t.rows);
    for (int r = 0; r < t.rows; ++r)
      out.push_back({Mesh::Cylinder(w * 0.5f, slice * 0.98f, 14),
                     {0, slice * (float(r) + 0.5f), 0},
                     {w, slice, w},
                     true,
                     colour(size_t(r))});
    return out;
  }
  const float cw = w / float(t.cols), ch = h / float(t.rows);
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      // Centre of the cell, counted from the middle of the face: width 0.9 in 3 columns gives
      // -0.3, 0 and 0.3.
      const float z = -w * 0.5f + cw * (float(c) + 0.5f);
      const float y = ch * (float(r) + 0.5f);
      // On a board, row plus column makes a diagonal pattern, which is a checkerboard when there
      // are two colours.
      size_t tone = size_t(r + c);
      if (t.shape == TargetShape::Disc) {
        // Rings from the middle out; the corners beyond the rim are left off.
        const float nz = z / (w * 0.5f), ny = (y - h * 0.5f) / (h * 0.5f);
        const float radius = std::sqrt(nz * nz + ny * ny);
        // Tests the cell's centre. In a 5 by 5 grid a corner sits at 0.8 on both axes, radius
        // 1.13, and is dropped; in a 4 by 4 grid it sits at 0.75, radius 1.06, and stays.
        if (radius > 1.08f) continue;
        // In a 3 by 3 grid the centre gets tone 0, the sides (radius 0.67) tone 1 and the corners
        // (radius 0.94) tone 2.
        tone = size_t(std::floor(radius * 2.2f));
      }
      const Vector3 size{d, ch * 0.97f, cw * 0.97f};
      out.push_back({Mesh::Box(size), {0, y, z}, size, false, colour(tone)});
    }
  return out;
}

// Effects start inactive so that a newly made target shows none of them.
void AddFlash(GameObject* effect, float seconds) {
  effect->layer = ShootingGalleryController::kTransparentLayer;
  effect->AddComponent<Flash>()->seconds = seconds;
  effect->SetActive(false);
}

void BuildTarget(GameObject& root, const TargetData& t, engine::Quaternion spawnRotation) {
  auto* target = root.AddComponent<ShootingRangeObject>();
  target->hp = t.hp;
  target->hitMe = t.hitMe;
  target->randomForce = t.randomForce;

  // The root takes the spawn point's turn (its down axis runs along the conveyor); this child
  // turns back, so the target stands upright whatever that turn is.
  GameObject* upright = root.GetEngine().CreateObject("upright", root.transform);
  upright->transform->SetLocalRotation(spawnRotation.Inverse());
  // Shoot looks for this tag on the object hit and then searches upwards for the
  // ShootingRangeObject, so the collider and tag belong here, below the root that holds the
  // component.
  upright->tag = "object";
  auto* collider = upright->AddComponent<physics::Collider>();
  const float faceBottom = kPostHeight;
  // In the target's axes x is depth, y height and z width. A size of 1 by 1 by 0.12 gives a box
  // 0.4 deep, 1.35 high and 1 wide; its centre at half the height keeps the foot at y = 0.
  collider->size = {std::max(t.size.z, kMinColliderDepth), t.size.y + kPostHeight, t.size.x};
  collider->center = {0, (t.size.y + kPostHeight) * 0.5f, 0};
  target->selfCollider = collider;

  // Holds the post and the unbroken face. The shards hang from "upright" instead, so hiding this
  // object does not hide them.
  GameObject* normal = root.GetEngine().CreateObject("normalObject", upright->transform);
  target->normalObject = normal;
  Solid("post", normal->transform, Mesh::Box({0.08f, kPostHeight, 0.08f}), kPost,
        {0, kPostHeight * 0.5f, 0});
  const std::vector<Piece> pieces = FacePieces(t);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const Vector3 at = p.position + Vector3{0, faceBottom, 0};
    Solid(fmt::format("face_{}", i), normal->transform, p.mesh, p.colour, at);
    // The shard has the same mesh, colour and place as its face piece, so swapping one for the
    // other shows no jump.
    GameObject* shard = Solid(fmt::format("shard_{}", i), upright->transform, p.mesh, p.colour, at);
    shard->layer = ShootingGalleryController::kTransparentLayer;
    auto* sc = shard->AddComponent<physics::Collider>();
    sc->shape = p.cylinder ? physics::ShapeKind::Cylinder : physics::ShapeKind::Box;
    sc->size = p.size;
    // Radius and height describe a can's slice, whose size.x is its diameter; they are filled in
    // for boxes too, where the shape is set to Box.
    sc->radius = p.size.x * 0.5f;
    sc->height = p.size.y;
    sc->restitution = 0.45f;
    auto* body = shard->AddComponent<physics::Rigidbody>();
    body->mass = 0.2f;
    // Kinematic, weightless and inactive, a shard stays put in the target until its body is
    // released through allShardsObject.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    shard->SetActive(false);
    target->allShardsObject.push_back(body);
  }

  // The slab is 0.01 thick and centred at 0.006, so its underside is 0.001 above the target's foot
  // and does not coincide with a floor at that height.
  target->shadow = Solid("shadow", upright->transform,
                         Mesh::Box({std::max(0.3f, t.size.z * 2.5f), 0.01f, t.size.x * 0.8f}),
                         kShadow, {0.1f, 0.006f, 0});
  target->shadow->layer = ShootingGalleryController::kTransparentLayer;

  GameObject* bar = root.GetEngine().CreateObject("hpContainer", upright->transform);
  bar->transform->SetLocalPosition({-0.15f, faceBottom + t.size.y + 0.2f, 0});
  // Along the conveyor, from the left end as the camera sees it.
  bar->transform->SetLocalEulerAngles({0, 90, 0});
  // The background is 0.04 longer than the fill and starts 0.02 earlier, leaving an even margin:
  // it spans -0.42 to 0.42 around a fill from -0.4 to 0.4.
  Solid("hpBar_bg", bar->transform, BarMesh({kBarLength + 0.04f, 0.12f, 0.02f}), kBarBack,
        {-kBarLength * 0.5f - 0.02f, 0, 0.01f});
  GameObject* fill = Solid("hpBar", bar->transform, BarMesh({kBarLength, 0.08f, 0.02f}), kBarFill,
                           {-kBarLength * 0.5f, 0, 0});
  // The fill itself is handed over, not the container, so scaling its x shortens the green part
  // while the background keeps its length.
  target->hpBar = fill->transform;
  target->hpContainer = bar;

  // A point before the middle of the face, on the camera's side. For a size of 1 by 1 by 0.12 it
  // is x = -0.17, y = 0.85, clear of the face's front at -0.06.
  const Vector3 front{-std::max(t.size.z, 0.1f) - 0.05f, faceBottom + t.size.y * 0.5f, 0};
  GameObject* hit =
      Solid("HitEffect", upright->transform, Mesh::Sphere(0.16f, 6, 10), kHitFlash, front);
  AddFlash(hit, 0.12f);
  target->HitEffect = hit;
  // A thin square turned 45 degrees about the viewing axis, so it appears as a diamond, set 0.02
  // behind the round flash.
  GameObject* spark =
      Solid("HitEffect_second", upright->transform, Mesh::Box({0.05f, 0.36f, 0.36f}), kHitSpark,
            front + Vector3{0.02f, 0, 0}, {45, 0, 0});
  AddFlash(spark, 0.08f);
  target->HitEffect_second = spark;
  // Grows with the target: its diameter is 1.1 times the larger of width and height.
  GameObject* burst = Solid("deathEffect", upright->transform,
                            Mesh::Sphere(std::max(t.size.x, t.size.y) * 0.55f, 8, 12),
                            Color{1, 0.85f, 0.4f, 0.45f}, front - Vector3{0.1f, 0, 0});
  AddFlash(burst, 0.2f);
  target->deathEffect = burst;
}

void BuildBullet(GameObject& root, float radius) {
  root.layer = ShootingGalleryController::kTransparentLayer;
  Solid("slug", root.transform, Mesh::Sphere(radius, 6, 10), Color{1, 0.85f, 0.3f, 1})->layer =
      ShootingGalleryController::kTransparentLayer;
  auto* c = root.AddComponent<physics::Collider>();
  c->shape = physics::ShapeKind::Sphere;
  c->radius = radius;
  c->friction = 0;
  auto* body = root.AddComponent<physics::Rigidbody>();
  body->mass = 0.05f;
  // At 200 units per second a bullet covers about 3.3 units in a sixtieth of a second, far more
  // than a target's depth, so testing only its end positions could miss the target.
  body->continuous = true;
  // FireBullet aims along a straight line through the crosshair; gravity would make the bullet
  // land below it.
  body->SetUseGravity(false);
  root.AddComponent<Projectile>()->hitEffect = kImpactTemplate;
}

}  // namespace

// The parent must not be null, since the engine is reached through it. Position and rotation (in
// degrees) are relative to that parent.
GameObject* Solid(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  Color colour, Vector3 position, Vector3 rotation) {
  GameObject* obj = parent->gameObject->GetEngine().CreateObject(name, parent);
  obj->transform->SetLocalPosition(position);
  obj->transform->SetLocalEulerAngles(rotation);
  obj->AddComponent<view3d::MeshFilter>()->mesh = std::move(mesh);
  obj->AddComponent<view3d::MeshRenderer>()->sharedMaterial = MaterialOf(colour);
  return obj;
}

// Both indices count from 0, so "Target_0_2" is the third target of the first set.
std::string TargetTemplateName(size_t set, size_t k) {
  return fmt::format("Target_{}_{}", set, k);
}

GalleryTemplateNames RegisterGalleryTemplates(engine::Engine& engine,
                                              const GalleryContent& content) {
  GalleryTemplateNames names;
  const engine::Quaternion spawnRotation = engine::Quaternion::Euler(content.spawnRotation);
  for (size_t s = 0; s < content.targetSets.size(); ++s) {
    // Added even before any target is known, so the lists of names keep the same indices as
    // content.targetSets.
    names.targetSets.emplace_back();
    for (size_t k = 0; k < content.targetSets[s].size(); ++k) {
      // Copied into the builder, which may run long after this function returns, so content need
      // not outlive the call.
      const TargetData data = content.targetSets[s][k];
      const std::string name = TargetTemplateName(s, k);
      engine.RegisterTemplate(name, {[data, spawnRotation](GameObject& root) {
                                BuildTarget(root, data, spawnRotation);
                              }});
      names.targetSets.back().push_back(name);
    }
  }

  engine.RegisterTemplate(kBulletTemplate, {[](GameObject& root) { BuildBullet(root, 0.07f); }});

  engine.RegisterTemplate(
      kShellTemplate, {[](GameObject& root) {
        root.layer = ShootingGalleryController::kTransparentLayer;
        Solid("case", root.transform, Mesh::Cylinder(0.025f, 0.09f, 8), kBrass)->layer =
            ShootingGalleryController::kTransparentLayer;
        auto* c = root.AddComponent<physics::Collider>();
        c->shape = physics::ShapeKind::Cylinder;
        c->radius = 0.025f;
        c->height = 0.09f;
        c->restitution = 0.5f;
        // EjectShell throws the case by setting this body's velocity, and it replaces the lifetime
        // below with its own.
        root.AddComponent<physics::Rigidbody>()->mass = 0.01f;
        root.AddComponent<Lifetime>();
      }});

  engine.RegisterTemplate(
      kImpactTemplate, {[](GameObject& root) {
        root.layer = ShootingGalleryController::kTransparentLayer;
        Solid("spark", root.transform, Mesh::Sphere(0.14f, 6, 10), kHitSpark)->layer =
            ShootingGalleryController::kTransparentLayer;
        root.AddComponent<Lifetime>()->seconds = 0.2f;
      }});

  // Holes of a few sizes; the disc lies across the hole's forward axis.
  const float radii[] = {0.05f, 0.065f, 0.08f};
  for (size_t i = 0; i < std::size(radii); ++i) {
    const std::string name = fmt::format("BulletHole_{}", i);
    // Captured by value, because the array is gone by the time a hole is built.
    const float r = radii[i];
    engine.RegisterTemplate(name, {[r](GameObject& root) {
                              root.layer = ShootingGalleryController::kTransparentLayer;
                              // The cylinder's axis runs along y; the quarter turn about x lays it
                              // along the forward axis. InstantiateBulletHole points that axis
                              // along the surface normal, so the disc lies flat on the wall.
                              Solid("hole", root.transform, Mesh::Cylinder(r, 0.01f, 10), kHole, {},
                                    {90, 0, 0})
                                  ->layer = ShootingGalleryController::kTransparentLayer;
                            }});
    names.bulletHoles.push_back(name);
  }
  return names;
}

}  // namespace vk::gallery
