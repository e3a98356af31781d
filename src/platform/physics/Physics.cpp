/*
 * Runs one Bullet rigid-body world per engine and ties it to game objects. An enabled Collider
 * enters the world as an entry; changes to it or its Rigidbody only mark that entry, and the
 * Bullet body is made at the next step or ray cast. Advance follows the engine's scaled clock in
 * fixed steps: transforms of static and kinematic objects go in, Bullet steps, poses of free
 * bodies come out, then new contacts are delivered. Velocities and forces wait in the Rigidbody
 * until a built free body can take them.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/engine/EngineCore.h"
#include "platform/view3d/Mesh.h"

namespace vk::physics {

using engine::Quaternion;
using engine::Vector3;

namespace {

btVector3 Bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
Vector3 Vk(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion Vk(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Thin hulls (shards, plates) would grow visibly with Bullet's default margin of 4 cm.
constexpr btScalar kHullMargin = 0.005f;
// Bullet keeps contact points for shapes that are still slightly apart, with a positive distance.
// Up to this gap they count as touching.
constexpr float kTouching = 0.001f;
// A ray cast without a limit still needs an end point.
constexpr float kFarAway = 1e6f;

// Weak pointers, so the table never keeps a world alive. The strong reference is in the system
// that SharedOf hands to the engine.
std::unordered_map<engine::Engine*, std::weak_ptr<World>>& Worlds() {
  static std::unordered_map<engine::Engine*, std::weak_ptr<World>> table;
  return table;
}

// A disabled Rigidbody counts as none, which makes its collider a static object at the next build.
Rigidbody* BodyOf(const Collider& c) {
  Rigidbody* rb = c.gameObject->GetComponent<Rigidbody>();
  return rb && rb->IsEnabled() ? rb : nullptr;
}

}  // namespace

struct World::Impl {
  struct Entry {
    Collider* collider = nullptr;
    // Names the entry in contact pairs. Serials are not reused, so a new collider at an old
    // address is not mistaken for the one before it. It also survives a rebuild, so a resting
    // contact is not reported again.
    uint64_t serial = 0;
    // Declared before the body, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the body goes first.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Vector3 scale{1, 1, 1};
    // Where the transform was when last read or written, so only moved objects are touched.
    Vector3 position{};
    Quaternion rotation{};
    // Both flags describe the body as last built, not the Rigidbody's present settings. With both
    // false the object is static.
    bool dynamic = false;
    bool kinematic = false;
    // Built at the next step or ray cast, so fields set right after AddComponent count.
    bool pending = true;
  };

  // Objects whose layers the world's matrix keeps apart never meet in the broadphase.
  struct LayerFilter : btOverlapFilterCallback {
    const World* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      const auto* ea = static_cast<const Entry*>(
          static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
      const auto* eb = static_cast<const Entry*>(
          static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
      if (!ea || !eb) return true;
      return world->LayersCollide(ea->collider->gameObject->layer, eb->collider->gameObject->layer);
    }
  };

  // The nearest hit among objects whose layer is in the mask.
  struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedClosestRay(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), layerMask(uint32_t(mask)) {}
    uint32_t layerMask;
    // Replaces Bullet's own group test. Layer 3 is hit when bit 3 (value 8) is set in the mask; a
    // layer outside 0 to 31 is never hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const auto* e = static_cast<const Entry*>(object->getUserPointer());
      if (!e) return false;
      const int layer = e->collider->gameObject->layer;
      return layer >= 0 && layer < 32 && (layerMask >> unsigned(layer) & 1u) != 0;
    }
  };

  // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, 4 MB
  // written through at creation; a gallery round meets a few dozen pairs, and past the pool
  // Bullet takes them from the heap.
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  // The order of these members matters: the dispatcher takes the configuration, and the world
  // takes all four above it by pointer, so they must be built before it and outlive it.
  btDefaultCollisionConfiguration configuration{Pools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerFilter filter;
  // In the order they came, so stepping and contacts go the same way every run.
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<const Collider*, Entry*> byCollider;
  std::unordered_map<uint64_t, Entry*> bySerial;
  uint64_t nextSerial = 1;
  // The pairs that touched in the last step. DeliverContacts compares against it to tell a new
  // contact from a lasting one.
  std::vector<std::pair<uint64_t, uint64_t>> touching;  // sorted pairs of serials

  Entry* Of(const Collider& c) const {
    const auto it = byCollider.find(&c);
    return it == byCollider.end() ? nullptr : it->second;
  }
};

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
  switch (c.shape) {
    case ShapeKind::Box:
      // Bullet takes half extents: a size of 2 becomes 1 on each side of the centre.
      return std::make_unique<btBoxShape>(Bt(c.size * 0.5f));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(c.radius);
    case ShapeKind::Cylinder:
      return std::make_unique<btCylinderShape>(btVector3(c.radius, c.height * 0.5f, c.radius));
    case ShapeKind::Hull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // False puts off the bounding box update, which is done once after the last point instead of
      // for each one.
      for (const Vector3& p : c.points) hull->addPoint(Bt(p), false);
      // A collider whose points are not filled in yet still gets a valid hull, a single point at
      // its centre.
      if (c.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  // Reached only by a value outside the enum.
  return std::make_unique<btSphereShape>(c.radius);
}

// The body sits at the collider's centre; the object at its transform.
btTransform BodyPose(const Collider& c, Vector3 position, Quaternion rotation, Vector3 scale) {
  // The centre is scaled first and then rotated. With centre (0, 1, 0), scale 2 and no rotation
  // the body sits 2 above the object. SyncToTransforms takes off the same offset on the way back.
  const Vector3 offset = rotation * Vector3::Scale(c.center, scale);
  return btTransform(Bt(rotation), Bt(position + offset));
}

}  // namespace

// --- Collider

Collider* Collider::AddFromMesh(engine::GameObject& object, const view3d::Mesh& mesh) {
  auto* c = object.AddComponent<Collider>();
  c->shape = ShapeKind::Hull;
  c->points = mesh.vertices;
  // Meshes repeat a vertex for each face that uses it. Sorting brings equal points together so
  // unique can drop them: a cube with 4 vertices per face goes from 24 points to 8.
  std::sort(c->points.begin(), c->points.end(),
            [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
  c->points.erase(std::unique(c->points.begin(), c->points.end()), c->points.end());
  // AddComponent may already have enabled the collider with its default shape, so the entry is
  // marked to be built from the hull.
  if (c->IsActiveAndEnabled()) c->Rebuild();
  return c;
}

// The collider keeps only a weak pointer to the world, so it can outlive it.
void Collider::OnEnable() {
  auto world = World::SharedOf(gameObject->GetEngine());
  world_ = world;
  world->Add(*this);
}

void Collider::OnDisable() {
  if (auto world = world_.lock()) world->Remove(*this);
}

// For a collider destroyed while the world still holds it. After a normal OnDisable the pointer
// has been reset by Remove, and nothing happens here.
Collider::~Collider() {
  if (auto world = world_.lock())
    if (world->Contains(*this)) world->Remove(*this);
}

void Collider::Rebuild() {
  if (auto world = world_.lock())
    if (world->Contains(*this)) world->Refresh(*this);
}

// --- Rigidbody

namespace {
// Finds the world that simulates this body, or null when the object has no collider or the
// collider is not in the world. It uses Find rather than Of, so asking never creates a world. The
// collider is handed back for Refresh.
World* WorldHolding(const Rigidbody& rb, Collider** collider) {
  *collider = rb.gameObject->GetComponent<Collider>();
  if (!*collider) return nullptr;
  World* world = World::Find(rb.gameObject->GetEngine());
  return world && world->Contains(**collider) ? world : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->Refresh(*c);
}

// Refresh only marks the entry. The body is rebuilt later, when the component's enabled state has
// settled, and becomes static.
void Rigidbody::OnDisable() {
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->Refresh(*c);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->Refresh(*c);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->Refresh(*c);
}

// Reads the live value from Bullet when there is a built free body. Otherwise PullState leaves
// both variables alone and the stored value is returned.
Vector3 Rigidbody::Velocity() const {
  Collider* c = nullptr;
  Vector3 v = velocity_, w = angularVelocity_;
  if (World* world = WorldHolding(*this, &c)) world->PullState(*this, &v, &w);
  return v;
}

Vector3 Rigidbody::AngularVelocity() const {
  Collider* c = nullptr;
  Vector3 v = velocity_, w = angularVelocity_;
  if (World* world = WorldHolding(*this, &c)) world->PullState(*this, &v, &w);
  return w;
}

void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  // Marks the value as newer than Bullet's. Without it, Build would overwrite the velocity with
  // that of the old body, and PushState would not pass it on.
  velocityDirty_ = true;
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->PushState(*this);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  angularDirty_ = true;
  Collider* c = nullptr;
  if (World* world = WorldHolding(*this, &c)) world->PushState(*this);
}

void Rigidbody::AddForce(Vector3 force) {
  // Forces add up here until PushState can apply them, so several calls before the body is built
  // all count.
  force_ += force;
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->PushState(*this);
}

void Rigidbody::AddTorque(Vector3 torque) {
  torque_ += torque;
  Collider* c = nullptr;
  if (World* w = WorldHolding(*this, &c)) w->PushState(*this);
}

// --- World

World::World(engine::Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  // All bits set: every layer meets every other until SetLayerCollision says otherwise.
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
  impl_->filter.world = this;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(Bt(gravity_));
  // Time is counted from creation, so a world made late does not step through the time before it.
  lastTicks_ = engine.ScaledTicks();
}

// Bullet holds raw pointers to the bodies, and the entries are destroyed before the Bullet world,
// so the bodies are taken out first. Colliders still in the world are told that it is gone.
World::~World() {
  for (auto& e : impl_->entries) {
    if (e->body) impl_->world.removeRigidBody(e->body.get());
    e->collider->world_.reset();
  }
}

std::shared_ptr<World> World::SharedOf(engine::Engine& engine) {
  auto& table = Worlds();
  if (auto it = table.find(&engine); it != table.end())
    if (auto existing = it->second.lock()) return existing;
  // Entries of worlds that have ended are dropped whenever a new one is made, so the table does
  // not grow with each engine.
  std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
  auto world = std::make_shared<World>(engine);
  table[&engine] = world;
  // The lambda owns the world. That is why Of can return a plain reference after its own shared
  // pointer has gone.
  engine.AddSystem(engine::Phase::Input, [world] { world->Advance(); });
  return world;
}

World& World::Of(engine::Engine& engine) {
  return *SharedOf(engine);
}

World* World::Find(engine::Engine& engine) {
  const auto it = Worlds().find(&engine);
  return it == Worlds().end() ? nullptr : it->second.lock().get();
}

void World::SetGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(Bt(g));
  // Free bodies are built to ignore the world's gravity so that each can switch it off, and
  // therefore a change must be given to them one by one. Entries not built yet pick up the new
  // value in Build.
  for (auto& e : impl_->entries)
    if (e->dynamic && e->body) {
      const Rigidbody* rb = BodyOf(*e->collider);
      e->body->setGravity(rb && rb->UseGravity() ? Bt(g) : btVector3(0, 0, 0));
    }
}

void World::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Written in both rows, so that LayersCollide gets the same answer either way round: layers 2
  // and 5 change bit 5 of row 2 and bit 2 of row 5.
  const auto set = [collide](uint32_t& row, int bit) {
    row = collide ? row | (1u << unsigned(bit)) : row & ~(1u << unsigned(bit));
  };
  set(layerMatrix_[a], b);
  set(layerMatrix_[b], a);
}

bool World::LayersCollide(int a, int b) const {
  // A layer outside the matrix meets everything. SetLayerCollision ignores such layers, so this
  // cannot be changed.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layerMatrix_[a] >> unsigned(b) & 1u) != 0;
}

size_t World::BodyCount() const {
  return impl_->entries.size();
}

bool World::Contains(const Collider& collider) const {
  return impl_->Of(collider) != nullptr;
}

void World::Add(Collider& collider) {
  // Adding a collider twice keeps the first entry and its serial.
  if (impl_->Of(collider)) return;
  auto entry = std::make_unique<Impl::Entry>();
  entry->collider = &collider;
  entry->serial = impl_->nextSerial++;
  Impl::Entry* e = entry.get();
  impl_->byCollider[&collider] = e;
  impl_->bySerial[e->serial] = e;
  impl_->entries.push_back(std::move(entry));
  Refresh(collider);
}

// Leaves the old body in place until Build replaces it, so several changes in one frame cost a
// single rebuild.
void World::Refresh(Collider& collider) {
  if (Impl::Entry* e = impl_->Of(collider)) e->pending = true;
}

// Makes the Bullet shape and body anew from the collider, its Rigidbody and its transform. It is
// called from SyncFromTransforms for pending entries. Shape, mass and kind of body change only by
// coming through here.
void World::Build(Collider& collider) {
  Impl::Entry* e = impl_->Of(collider);
  if (!e) return;
  // Cleared first, because PushState at the end turns away entries that are still pending.
  e->pending = false;
  Rigidbody* rb = BodyOf(collider);
  if (e->body) {
    // A free body rebuilt (gravity switched, say) keeps its motion unless told otherwise.
    if (e->dynamic && rb) {
      if (!rb->velocityDirty_) rb->velocity_ = Vk(e->body->getLinearVelocity());
      if (!rb->angularDirty_) rb->angularVelocity_ = Vk(e->body->getAngularVelocity());
    }
    // The world must let go of the old body before the assignments below destroy it and its shape.
    impl_->world.removeRigidBody(e->body.get());
  }

  const engine::Transform& t = *collider.transform;
  e->position = t.Position();
  e->rotation = t.Rotation();
  e->scale = t.LossyScale();
  e->shape = MakeShape(collider);
  e->shape->setLocalScaling(Bt(e->scale));

  // No Rigidbody gives a static object, a kinematic one follows its transform, and the rest are
  // moved by Bullet. The velocity saved above stays in the Rigidbody, so a body made kinematic and
  // later freed goes on with it unless a new one was set.
  e->dynamic = rb && !rb->IsKinematic();
  e->kinematic = rb && rb->IsKinematic();
  // Bullet takes mass 0 to mean immovable, so a free body with a mass of 0 or less gets a tiny one
  // instead.
  const btScalar mass = e->dynamic ? std::max(rb->mass, 1e-4f) : 0;
  btVector3 inertia(0, 0, 0);
  if (e->dynamic) e->shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape.get(), inertia);
  info.m_startWorldTransform = BodyPose(collider, e->position, e->rotation, e->scale);
  info.m_friction = collider.friction;
  info.m_restitution = collider.restitution;
  info.m_linearDamping = rb ? std::clamp(rb->drag, 0.0f, 1.0f) : 0;
  info.m_angularDamping = rb ? std::clamp(rb->angularDrag, 0.0f, 1.0f) : 0;
  e->body = std::make_unique<btRigidBody>(info);
  // The layer filter, ray casts and contacts find the entry through this pointer. It is set before
  // the body joins the world, where the filter may be asked about it at once.
  e->body->setUserPointer(e);
  if (e->kinematic) {
    e->body->setCollisionFlags(e->body->getCollisionFlags() |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body is moved by setting its pose, and Bullet requires that it never falls
    // asleep.
    e->body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Without this flag addRigidBody would give the body the world's gravity, and so would each
  // later setGravity on the world.
  if (e->dynamic) e->body->setFlags(e->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (e->dynamic && rb->continuous) {
    btVector3 lo, hi;
    e->shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const btScalar smallest = std::min({extent.x(), extent.y(), extent.z()});
    // Fast bodies are swept with a sphere so that they do not pass through thin things between two
    // steps. For a smallest side of 0.2, the sweep starts when a step moves the body more than
    // 0.1, with a sphere of radius 0.08 that fits inside the shape.
    e->body->setCcdMotionThreshold(smallest * 0.5f);
    e->body->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  impl_->world.addRigidBody(e->body.get());
  if (e->dynamic) {
    e->body->setGravity(rb->UseGravity() ? Bt(gravity_) : btVector3(0, 0, 0));
    // The new body starts at rest, so both velocities are marked to make PushState hand them over,
    // along with any forces that were waiting.
    rb->velocityDirty_ = rb->angularDirty_ = true;
    PushState(*rb);
  }
}

void World::Remove(Collider& collider) {
  Impl::Entry* e = impl_->Of(collider);
  if (!e) return;
  if (e->body) impl_->world.removeRigidBody(e->body.get());
  impl_->byCollider.erase(&collider);
  impl_->bySerial.erase(e->serial);
  // Destroys the entry with its body and shape, so it comes after the Bullet world and both maps
  // have let go of it. The other entries keep their order.
  std::erase_if(impl_->entries, [e](const auto& owned) { return owned.get() == e; });
  collider.world_.reset();
}

void World::PushState(Rigidbody& rb) {
  Collider* c = rb.gameObject->GetComponent<Collider>();
  Impl::Entry* e = c ? impl_->Of(*c) : nullptr;
  // Nothing is lost here: the dirty flags and summed forces stay in the Rigidbody until a free
  // body has been built.
  if (!e || e->pending || !e->dynamic) return;
  btRigidBody& body = *e->body;
  if (rb.velocityDirty_) body.setLinearVelocity(Bt(rb.velocity_));
  if (rb.angularDirty_) body.setAngularVelocity(Bt(rb.angularVelocity_));
  if (rb.force_ != Vector3::Zero()) body.applyCentralForce(Bt(rb.force_));
  if (rb.torque_ != Vector3::Zero()) body.applyTorque(Bt(rb.torque_));
  rb.velocityDirty_ = rb.angularDirty_ = false;
  // Cleared so the same force is not applied twice. Bullet drops applied forces after its step, so
  // each AddForce acts for one step.
  rb.force_ = rb.torque_ = Vector3::Zero();
  // A sleeping body would not move, whatever velocity it was given.
  body.activate(true);
}

// Returns false and leaves the outputs untouched when there is no built free body to read.
bool World::PullState(const Rigidbody& rb, Vector3* velocity, Vector3* angularVelocity) const {
  Collider* c = rb.gameObject->GetComponent<Collider>();
  Impl::Entry* e = c ? impl_->Of(*c) : nullptr;
  if (!e || e->pending || !e->dynamic) return false;
  *velocity = Vk(e->body->getLinearVelocity());
  *angularVelocity = Vk(e->body->getAngularVelocity());
  return true;
}

// Brings Bullet up to date before a step or ray cast: builds pending entries, then passes on the
// pose of static and kinematic objects that have moved.
void World::SyncFromTransforms() {
  for (auto& owned : impl_->entries) {
    Impl::Entry& e = *owned;
    if (e.pending) Build(*e.collider);
    // Bullet owns the pose of a free body. Its transform is only written, in SyncToTransforms, so
    // a move made by hand is overwritten at the next step.
    if (e.dynamic) continue;
    const engine::Transform& t = *e.collider->transform;
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    const Vector3 s = t.LossyScale();
    if (p == e.position && q == e.rotation && s == e.scale) continue;
    if (!(s == e.scale)) {
      e.shape->setLocalScaling(Bt(s));
      e.scale = s;
    }
    e.position = p;
    e.rotation = q;
    const btTransform pose = BodyPose(*e.collider, p, q, s);
    e.body->setWorldTransform(pose);
    e.body->setInterpolationWorldTransform(pose);
    // A ray cast can follow without a step in between, so the bounding box must be moved along
    // with the body now.
    impl_->world.updateSingleAabb(e.body.get());
  }
}

void World::SyncToTransforms() {
  for (auto& owned : impl_->entries) {
    Impl::Entry& e = *owned;
    if (!e.dynamic) continue;
    btRigidBody& body = *e.body;
    if (const Rigidbody* rb = BodyOf(*e.collider)) {
      // Limits the spin but keeps its axis: a speed of 14 with a limit of 7 is scaled by 0.5. A
      // limit of 0 or less means none.
      const btScalar w = body.getAngularVelocity().length();
      if (rb->maxAngularVelocity > 0 && w > rb->maxAngularVelocity)
        body.setAngularVelocity(body.getAngularVelocity() * (rb->maxAngularVelocity / w));
    }
    const btTransform& pose = body.getWorldTransform();
    const Quaternion q = Vk(pose.getRotation());
    const Vector3 offset = q * Vector3::Scale(e.collider->center, e.scale);
    engine::Transform& t = *e.collider->transform;
    t.SetPosition(Vk(pose.getOrigin()) - offset);
    t.SetRotation(q);
  }
}

// Reports each pair of objects once, when it begins to touch. Events are gathered first and
// handlers called afterwards, because a handler may change the world. A pair that parts and meets
// again is reported again, as only the last step's pairs are remembered.
void World::DeliverContacts() {
  std::vector<std::pair<uint64_t, uint64_t>> now;
  struct Event {
    uint64_t receiver, other;
    Vector3 point, normal;
  };
  std::vector<Event> events;
  const int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    const btManifoldPoint* touch = nullptr;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() <= kTouching) {
        touch = &m->getContactPoint(k);
        break;
      }
    if (!touch) continue;
    const auto* a = static_cast<const Impl::Entry*>(m->getBody0()->getUserPointer());
    const auto* b = static_cast<const Impl::Entry*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    // Smaller serial first, so a pair has the same key whichever body Bullet lists first.
    const auto key = std::minmax(a->serial, b->serial);
    now.emplace_back(key.first, key.second);
    // The list still holds the previous step's pairs here and is sorted, as the search needs.
    if (std::binary_search(impl_->touching.begin(), impl_->touching.end(), now.back())) continue;
    const Vector3 normalOnB = Vk(touch->m_normalWorldOnB);
    // Bullet's normal points from the second body towards the first. The first object gets it as
    // it is and the second gets it reversed, so for each receiver it points towards itself.
    events.push_back({a->serial, b->serial, Vk(touch->getPositionWorldOnB()), normalOnB});
    events.push_back({b->serial, a->serial, Vk(touch->getPositionWorldOnA()), -normalOnB});
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  impl_->touching = std::move(now);

  // A handler may destroy or switch off either object; each event looks both up again.
  for (const Event& ev : events) {
    const auto r = impl_->bySerial.find(ev.receiver);
    const auto o = impl_->bySerial.find(ev.other);
    if (r == impl_->bySerial.end() || o == impl_->bySerial.end()) continue;
    engine::GameObject* receiver = r->second->collider->gameObject;
    Collision collision{o->second->collider->gameObject, o->second->collider, ev.point, ev.normal};
    // Gathered before any call, since a handler may add or remove components on the object being
    // walked.
    std::vector<ContactHandler*> handlers;
    for (const auto& component : receiver->Components())
      if (auto* h = dynamic_cast<ContactHandler*>(component.get());
          h && !component->IsDestroyed() && component->IsActiveAndEnabled())
        handlers.push_back(h);
    for (ContactHandler* h : handlers) {
      // Checked before every handler: once one of them has taken either collider out of the world,
      // the others are not called.
      if (impl_->bySerial.find(ev.receiver) == impl_->bySerial.end() ||
          impl_->bySerial.find(ev.other) == impl_->bySerial.end())
        break;
      h->OnCollisionEnter(collision);
    }
  }
}

void World::Step() {
  SyncFromTransforms();
  // With 0 substeps Bullet takes exactly one step of the given length and does no time keeping of
  // its own; Advance does that.
  impl_->world.stepSimulation(kStepSeconds, 0, kStepSeconds);
  SyncToTransforms();
  ++steps_;
  // Last, so handlers see the new poses and may add or remove colliders while no loop is running
  // over the entries.
  DeliverContacts();
}

void World::Advance() {
  const int64_t now = engine_.ScaledTicks();
  // Runs as many whole steps as the clock has moved and keeps the rest: two and a half steps
  // behind gives two steps now, and the half counts towards the next call.
  while (now - lastTicks_ >= engine::kFixedStepTicks) {
    lastTicks_ += engine::kFixedStepTicks;
    Step();
  }
}

bool World::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask) {
  const Vector3 dir = direction.Normalized();
  // Written with a negation so that a NaN distance is refused too.
  if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
  // Colliders added or moved since the last step are then found where they are now.
  SyncFromTransforms();
  const float length = std::isfinite(maxDistance) ? maxDistance : kFarAway;
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  Impl::MaskedClosestRay ray(from, to, layerMask);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const auto* e = static_cast<const Impl::Entry*>(ray.m_collisionObject->getUserPointer());
  if (hit) {
    hit->collider = e->collider;
    hit->gameObject = e->collider->gameObject;
    hit->transform = e->collider->transform;
    hit->point = Vk(ray.m_hitPointWorld);
    hit->normal = Vk(ray.m_hitNormalWorld).Normalized();
    // The fraction is along the whole ray: 0.25 on a ray of length 50 is a distance of 12.5.
    hit->distance = ray.m_closestHitFraction * length;
  }
  return true;
}

// Casts in the current engine's world, which is created if there is none yet.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                      int layerMask) {
  return World::Of(engine::Engine::Current())
      .Raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace vk::physics
