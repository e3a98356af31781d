#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace vk::view3d {
class Mesh;
}

// Rigid-body physics for the 3D scene: colliders and bodies as components, ray casts with a layer
// mask, contacts delivered to the objects' components on the main thread. One world per engine,
// stepped at fixed 0.02 s steps of scaled game time before the frame's FixedTick, so a run with
// the same inputs repeats exactly.
namespace vk::physics {

class World;

enum class ShapeKind { Box, Sphere, Cylinder, Hull };

// The solid an object collides as, in the object's space (its scale applies). An object with a
// collider and no Rigidbody is a static collider that follows its transform; one with a Rigidbody
// is kinematic or free as the body says. Disabling the collider takes it out of the world.
class Collider : public engine::Component {
 public:
  ShapeKind shape = ShapeKind::Box;
  engine::Vector3 size{1, 1, 1};        // box: the full size
  float radius = 0.5f;                  // sphere, cylinder
  float height = 1;                     // cylinder, along y
  std::vector<engine::Vector3> points;  // hull: the points it wraps
  engine::Vector3 center{};
  float friction = 0.5f;
  float restitution = 0.3f;

  // A collider fitted to a mesh: a hull of its vertices (the primitives are all convex).
  static Collider* AddFromMesh(engine::GameObject& object, const view3d::Mesh& mesh);

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  // After a change of shape, size or material while enabled.
  void Rebuild();

 private:
  friend class World;
  std::weak_ptr<World> world_;
};

// Makes the collider on the same object a body with mass. Kinematic bodies follow their transform
// and push free ones; free bodies are moved by the world, and their transform follows them.
class Rigidbody : public engine::Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  // Free bodies spin no faster than this (radians per second), so a large torque gives a lively
  // tumble rather than a blur.
  float maxAngularVelocity = 7;
  // Swept between steps, so a small fast body (a bullet) cannot pass through a thin one.
  bool continuous = false;

  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  engine::Vector3 Velocity() const;
  void SetVelocity(engine::Vector3 v);
  engine::Vector3 AngularVelocity() const;
  void SetAngularVelocity(engine::Vector3 w);
  // Applied over the next step, as a force (newtons) and a torque (newton metres).
  void AddForce(engine::Vector3 force);
  void AddTorque(engine::Vector3 torque);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class World;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  engine::Vector3 velocity_{}, angularVelocity_{};
  engine::Vector3 force_{}, torque_{};
  bool velocityDirty_ = false, angularDirty_ = false;
};

struct RaycastHit {
  Collider* collider = nullptr;
  engine::GameObject* gameObject = nullptr;
  engine::Transform* transform = nullptr;
  engine::Vector3 point{};
  engine::Vector3 normal{};
  float distance = 0;
};

struct Collision {
  engine::GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;              // the other collider
  engine::Vector3 point{};
  engine::Vector3 normal{};  // from the other object towards this one
};

// A component that wants to hear when its object's collider first touches another.
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  virtual void OnCollisionEnter(const Collision& collision) = 0;
};

// Every layer.
constexpr int kAllLayers = -1;

class World {
 public:
  static constexpr float kStepSeconds = 0.02f;

  explicit World(engine::Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The engine's world, made (with its stepping system) on first use.
  static World& Of(engine::Engine& engine);
  static std::shared_ptr<World> SharedOf(engine::Engine& engine);
  static World* Find(engine::Engine& engine);

  engine::Vector3 Gravity() const { return gravity_; }
  void SetGravity(engine::Vector3 g);
  // Whether objects of the two layers touch (both ways); every pair does by default.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // The nearest collider along the ray within maxDistance whose object's layer is in layerMask;
  // static and kinematic colliders are first brought to where their transforms now are.
  bool Raycast(engine::Vector3 origin, engine::Vector3 direction, RaycastHit* hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = kAllLayers);

  // Steps due since the last call, at kStepSeconds each; the engine's system calls it.
  void Advance();
  // One step now (tests and benchmarks).
  void Step();
  int64_t StepCount() const { return steps_; }
  size_t BodyCount() const;

  // Used by Collider and Rigidbody.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // The collider's body is built anew (shape, mass, kind) before the next step or ray cast.
  void Refresh(Collider& collider);
  bool Contains(const Collider& collider) const;
  // The body's pending velocities, force and torque go to the world's body now.
  void PushState(Rigidbody& body);
  // The world body's velocities, or false when the body is not in the world.
  bool PullState(const Rigidbody& body, engine::Vector3* velocity,
                 engine::Vector3* angularVelocity) const;

 private:
  struct Impl;
  void Build(Collider& collider);
  void SyncFromTransforms();
  void SyncToTransforms();
  void DeliverContacts();

  engine::Engine& engine_;
  std::unique_ptr<Impl> impl_;
  engine::Vector3 gravity_{0, -9.81f, 0};
  uint32_t layerMatrix_[32];
  int64_t lastTicks_ = 0;
  int64_t steps_ = 0;
};

// Game code's view of the current engine's world.
struct Physics {
  static bool Raycast(engine::Vector3 origin, engine::Vector3 direction, RaycastHit* hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers);
};

}  // namespace vk::physics
