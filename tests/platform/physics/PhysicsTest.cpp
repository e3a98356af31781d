/*
 * Builds small scenes of colliders and rigid bodies, steps the engine and checks where bodies end
 * up, what contacts are reported and what rays hit. Box makes a collider without a Rigidbody,
 * which serves as floor, wall or target, and Ball makes a sphere that moves. The physics world
 * advances with the engine's fixed steps of 0.02 s, so results follow game time. Recorder collects
 * the names of the objects its own object touches.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include "platform/engine/EngineCore.h"
#include "platform/view3d/Mesh.h"

using namespace vk::physics;
using vk::engine::Engine;
using vk::engine::GameObject;
using vk::engine::Vector3;

namespace {

struct Recorder : vk::engine::Component, ContactHandler {
  std::vector<std::string> touched;
  bool switchOffOnTouch = false;
  void OnCollisionEnter(const Collision& c) override {
    touched.push_back(c.gameObject->name);
    // Switches off the collider from inside the contact callback, while the step's other contacts
    // may still be waiting to be reported.
    if (switchOffOnTouch) GetComponent<Collider>()->SetEnabled(false);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject* Box(const char* name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* obj = engine.CreateObject(name);
    obj->layer = layer;
    obj->transform->SetPosition(position);
    obj->AddComponent<Collider>()->size = size;
    return obj;
  }
  GameObject* Ball(const char* name, Vector3 position, float radius = 0.25f) {
    GameObject* obj = engine.CreateObject(name);
    obj->transform->SetPosition(position);
    auto* c = obj->AddComponent<Collider>();
    c->shape = ShapeKind::Sphere;
    c->radius = radius;
    obj->AddComponent<Rigidbody>();
    return obj;
  }
  Engine engine{7};
};

TEST_F(PhysicsTest, AFreeBodyFallsOntoTheFloorAndTouchesItOnce) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("ball", {0, 3, 0});
  auto* rec = ball->AddComponent<Recorder>();
  engine.StepSeconds(0.5);
  // Free fall for 0.5 s covers 0.5 * 9.81 * 0.25, about 1.23. The factor 0.9 leaves room for
  // stepwise integration, so the ball must be below roughly 1.9.
  EXPECT_LT(ball->transform->Position().y, 3 - 0.5f * 9.81f * 0.25f * 0.9f);  // falling
  engine.StepSeconds(4.5);
  // The floor's top is at y = 0, so a resting ball has its centre one radius above it.
  EXPECT_NEAR(ball->transform->Position().y, 0.25f, 0.05f);
  // Bounces die down; the first touch is reported, resting is not a new touch every step.
  ASSERT_FALSE(rec->touched.empty());
  EXPECT_EQ(rec->touched.front(), "floor");
  EXPECT_LE(rec->touched.size(), 4u);
}

TEST_F(PhysicsTest, StepsFollowGameTimeWhateverTheFrameLength) {
  World& world = World::Of(engine);
  const int64_t before = world.StepCount();
  engine.StepSeconds(1.0, 1.0 / 60);
  // One second holds 50 steps of 0.02 s whether it is cut into 60 frames or 30. With time scale 0
  // the count stands still.
  EXPECT_EQ(world.StepCount() - before, 50);
  engine.StepSeconds(1.0, 1.0 / 30);
  EXPECT_EQ(world.StepCount() - before, 100);
  engine.SetTimeScale(0);
  engine.StepSeconds(1.0);
  EXPECT_EQ(world.StepCount() - before, 100);
}

TEST_F(PhysicsTest, RaysSeeThroughMaskedLayersAndStopAtTheirRange) {
  Box("near", {0, 0, 5}, {1, 1, 1}, 13);
  Box("far", {0, 0, 10}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject->name, "near");
  // The box is centred at 5 with a half size of 0.5, so its front face is at 4.5 and its normal
  // points back along -z.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

  // The mask has one bit per layer. Clearing bit 13 lets the ray pass the near box and reach the
  // far one's face at 9.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 1000, ~(1 << 13)));
  EXPECT_EQ(hit.gameObject->name, "far");
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);

  // A range of 9 ends before the face at 9.5. The last case has a zero direction, which counts as
  // a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 9, ~(1 << 13)));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, &hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, &hit));
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndLeaveWhenSwitchedOff) {
  GameObject* target = Box("target", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  target->transform->SetPosition({3, 0, 5});  // moved by game code, no step in between
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.gameObject, target);

  target->GetComponent<Collider>()->SetEnabled(false);
  // A disabled collider is out of reach of rays at once, and enabling it brings it back, with no
  // step needed for either.
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
  target->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(World::Of(engine).BodyCount(), 1u);
  engine.Destroy(target);
  // Destruction waits for the end of the frame, so the body count drops only after this step.
  engine.StepFrames(1);
  EXPECT_EQ(World::Of(engine).BodyCount(), 0u);
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, &hit));
}

TEST_F(PhysicsTest, AMeshColliderIsTheMeshsHullAndScales) {
  GameObject* obj = engine.CreateObject("wedge");
  obj->transform->SetPosition({0, 0, 5});
  obj->transform->SetLocalScale({2, 2, 2});
  Collider::AddFromMesh(*obj, *vk::view3d::Mesh::Box({1, 1, 1}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  // A unit box scaled by 2 reaches 1 from its centre, so the front face is at 5 - 1 = 4. The same
  // half size explains why x = 0.9 hits and x = 1.1 misses.
  EXPECT_NEAR(hit.distance, 4, 0.02f);
  EXPECT_TRUE(Physics::Raycast({0.9f, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_FALSE(Physics::Raycast({1.1f, 0, 0}, {0, 0, 1}, &hit));
}

TEST_F(PhysicsTest, KinematicBodiesWaitUntilMadeFreeAndTorqueIsCapped) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* shard = Ball("shard", {0, 2, 0}, 0.1f);
  auto* rb = shard->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  engine.StepSeconds(1);
  // Compared exactly, because gravity must not move a kinematic body at all.
  EXPECT_EQ(shard->transform->Position().y, 2);

  rb->SetKinematic(false);
  rb->SetVelocity({1, 2, 0});
  // Far more torque than the limit allows, so the spin must be clamped to maxAngularVelocity. The
  // later check for more than 1 shows that the torque was not simply dropped.
  rb->AddTorque(Vector3{1, 1, 1} * 1000);
  engine.StepFrames(2);
  EXPECT_GT(shard->transform->Position().x, 0);
  EXPECT_LE(rb->AngularVelocity().Magnitude(), rb->maxAngularVelocity + 1e-3f);
  EXPECT_GT(rb->AngularVelocity().Magnitude(), 1);
  engine.StepSeconds(4);
  EXPECT_NEAR(shard->transform->Position().y, 0.1f, 0.05f);
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("ball", {0, 1, 0});
  // Set after the collider and body were added, so a layer change made at that point must still
  // count in the collision filter.
  ball->layer = 3;
  World::Of(engine).SetLayerCollision(0, 3, false);
  engine.StepSeconds(1.5);
  // The floor would hold the ball at 0.25; a height below -1 shows that it went through.
  EXPECT_LT(ball->transform->Position().y, -1);
}

TEST_F(PhysicsTest, AHandlerThatSwitchesItselfOffHearsNoMore) {
  // Two walls meet the ball in the same step; the one the handler hears first ends it.
  Box("wallA", {0.3f, 1, 0}, {0.2f, 4, 4});
  Box("wallB", {-0.3f, 1, 0}, {0.2f, 4, 4});
  GameObject* ball = Ball("ball", {0, 1, 0}, 0.25f);
  // Without gravity the ball stays between the walls. It reaches 0.25 to each side and their inner
  // faces are at 0.2, so it overlaps both from the start.
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* rec = ball->AddComponent<Recorder>();
  rec->switchOffOnTouch = true;
  engine.StepFrames(3);
  EXPECT_EQ(rec->touched.size(), 1u);
}

TEST_F(PhysicsTest, TheSameStartGivesTheSameFlight) {
  const auto run = [](uint64_t) {
    Engine e{3};
    GameObject* floor = e.CreateObject("floor");
    floor->transform->SetPosition({0, -0.5f, 0});
    floor->AddComponent<Collider>()->size = {10, 1, 10};
    std::vector<GameObject*> shards;
    for (int i = 0; i < 6; ++i) {
      GameObject* s = e.CreateObject("s");
      s->transform->SetPosition({0.1f * float(i), 1 + 0.2f * float(i), 0});
      s->AddComponent<Collider>()->size = {0.2f, 0.1f, 0.15f};
      auto* rb = s->AddComponent<Rigidbody>();
      rb->SetVelocity({e.random.Range(-2.0f, 2.0f), e.random.Range(0.0f, 3.0f), 0});
      rb->AddTorque(Vector3{e.random.Range(-1.0f, 1.0f), 1, 0} * 1000);
      shards.push_back(s);
    }
    e.StepSeconds(3);
    std::vector<float> out;
    for (GameObject* s : shards) {
      const Vector3 p = s->transform->Position();
      out.insert(out.end(), {p.x, p.y, p.z, s->transform->Rotation().w});
    }
    return out;
  };
  // Floats are compared exactly: two new engines with the same seed must draw the same numbers and
  // simulate bit for bit alike.
  EXPECT_EQ(run(0), run(1));
}

}  // namespace

TEST_F(PhysicsTest, MorePairsThanThePoolsHoldStillCollide) {
  // 400 balls on one floor are 400 touching pairs, past the world's pools of contact manifolds
  // and pair algorithms; the ones beyond come from the heap and rest on the floor all the same.
  Box("floor", {0, -0.5f, 0}, {60, 1, 60});
  std::vector<Recorder*> recorders;
  std::vector<GameObject*> balls;
  for (int i = 0; i < 400; ++i) {
    // Lays the balls on a 20 by 20 grid from -19 to 19, 2 apart. With a radius of 0.25 they cannot
    // reach each other while falling straight down, so each one pairs with the floor.
    GameObject* ball = Ball("ball", {float(i % 20) * 2 - 19, 0.5f, float(i / 20) * 2 - 19});
    recorders.push_back(ball->AddComponent<Recorder>());
    balls.push_back(ball);
  }
  engine.StepSeconds(2);
  for (size_t i = 0; i < balls.size(); ++i) {
    EXPECT_NEAR(balls[i]->transform->Position().y, 0.25f, 0.05f) << "ball " << i;
    ASSERT_FALSE(recorders[i]->touched.empty()) << "ball " << i;
    EXPECT_EQ(recorders[i]->touched.front(), "floor");
  }
}
