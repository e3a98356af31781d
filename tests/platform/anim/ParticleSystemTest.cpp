/*
 * Runs particle systems inside a real engine and compares particle counts, ages and positions with
 * figures worked out from the settings. MakeSystem configures a system while its object is
 * inactive, so emission starts with the final settings. The tests then step time and read the
 * particles back. They cover seeding, lifetime and stopping, the particle cap, world and local
 * space, emission per cycle and scaling by quality level. The quality level is global, so the test
 * that changes it resets it at the end.
 */
#include "platform/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"

using namespace vk::anim;
using vk::engine::Engine;
using vk::engine::GameObject;
using vk::engine::Vector3;

namespace {

// The system belongs to an object of the engine, so the returned pointer is good only while that
// object lives.
template <typename F>
ParticleSystem* MakeSystem(Engine& engine, F&& configure) {
  GameObject* obj = engine.CreateObject("sparks");
  obj->SetActive(false);
  auto* ps = obj->AddComponent<ParticleSystem>();
  configure(*ps);
  obj->SetActive(true);
  return ps;
}

// Returns copies of the positions, since the particles go away with the local engine.
std::vector<Vector3> BurstPositions(uint64_t seed) {
  Engine engine{seed};
  ParticleSystem* ps = MakeSystem(engine, [](ParticleSystem& p) {
    p.shape = EmitShape::Sphere;
    p.burstCount = 20;
    p.emissionRate = 5;
    p.startSpeed = {1, 3};
    // Far longer than the 30 frames, so no particle dies and the burst of 20 is still there to be
    // counted.
    p.startLifetime = 10;
  });
  engine.StepFrames(30);
  std::vector<Vector3> out;
  for (const Particle& p : ps->Particles()) out.push_back(p.position);
  return out;
}

TEST(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
  const auto a = BurstPositions(5), b = BurstPositions(5), c = BurstPositions(6);
  ASSERT_GE(a.size(), 20u);
  EXPECT_EQ(a, b);
  // With equal counts, the difference checked next must come from the positions and not from the
  // number of particles.
  ASSERT_EQ(a.size(), c.size());
  EXPECT_NE(a, c);
  // The sphere really scatters them: not all on one side.
  int up = 0;
  for (const Vector3& p : a) up += p.y > 0;
  EXPECT_GT(up, 0);
  EXPECT_LT(up, int(a.size()));
}

TEST(ParticleSystemTest, LifetimeEndsParticlesAndTheSystemWithThem) {
  Engine engine;
  ParticleSystem* ps = MakeSystem(engine, [](ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.1f;
    p.burstCount = 10;
    p.emissionRate = 0;
    p.startLifetime = 0.5f;
    p.stopAction = StopAction::Destroy;
  });
  const uint64_t id = ps->gameObject->id;
  // Emission ended at 0.1 seconds but the particles live to 0.5, so the system is still playing
  // without emitting.
  engine.StepSeconds(0.4);
  EXPECT_EQ(ps->ParticleCount(), 10);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  for (const Particle& p : ps->Particles()) EXPECT_NEAR(p.age, 0.4f, 0.02f);
  // At 0.6 seconds the last particle is gone, which triggers the stop action.
  engine.StepSeconds(0.2);
  EXPECT_FALSE(engine.IsAlive(id)) << "a finished system with the destroy action removes itself";
}

TEST(ParticleSystemTest, StopLetsParticlesDieOutAndClearRemovesThem) {
  Engine engine;
  ParticleSystem* ps = MakeSystem(engine, [](ParticleSystem& p) {
    p.emissionRate = 50;
    p.startLifetime = 1;
  });
  engine.StepSeconds(1.0);
  // At 50 a second and a lifetime of one second, about 50 particles are alive. The tolerance
  // covers those at the edge of a frame.
  EXPECT_NEAR(ps->ParticleCount(), 50, 2);
  ps->Stop();
  // Stop ends playing at once, even with particles left, while a system that merely ran out its
  // duration counts as playing until they die.
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  const int before = ps->ParticleCount();
  engine.StepSeconds(0.5);
  EXPECT_LT(ps->ParticleCount(), before);
  EXPECT_GT(ps->ParticleCount(), 0);
  // 1.1 seconds after the stop, even the youngest particle has passed its lifetime of one second.
  engine.StepSeconds(0.6);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  engine.StepSeconds(0.5);
  ASSERT_GT(ps->ParticleCount(), 0);
  ps->Stop(StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, CappedAtMaxParticlesWithoutReallocating) {
  Engine engine;
  ParticleSystem* ps = MakeSystem(engine, [](ParticleSystem& p) {
    p.emissionRate = 2000;
    p.maxParticles = 30;
    // Particles keep dying and being replaced during the run. Thirty slots with lifetimes of at
    // least 0.05 seconds free at most 600 places a second, well below the rate of 2000, so the cap
    // stays reached.
    p.startLifetime = {0.05f, 0.2f};
  });
  engine.StepFrames(1);
  // Taken after the first frame, as the address to compare with: a container that grew later would
  // have moved its particles.
  const Particle* storage = ps->Particles().data();
  for (int i = 0; i < 60; ++i) {
    engine.StepFrames(1);
    ASSERT_LE(ps->ParticleCount(), 30);
  }
  EXPECT_EQ(ps->ParticleCount(), 30);
  EXPECT_EQ(ps->Particles().data(), storage);
}

TEST(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  Engine engine;
  auto configure = [](SimulationSpace space) {
    // The space is captured by value, because the outer parameter is gone when MakeSystem calls
    // the inner function.
    return [space](ParticleSystem& p) {
      p.simulationSpace = space;
      p.burstCount = 4;
      p.emissionRate = 0;
      // Without a start speed only gravity moves the particles, and only along y, so a change in x
      // can come only from the transform.
      p.startSpeed = 0;
      p.gravity = {0, -10, 0};
    };
  };
  ParticleSystem* world = MakeSystem(engine, configure(SimulationSpace::World));
  ParticleSystem* local = MakeSystem(engine, configure(SimulationSpace::Local));
  // Moved after it was switched on but before its first frame: the burst starts at the new place.
  world->transform->SetPosition({3, 0, 0});
  local->transform->SetPosition({3, 0, 0});
  engine.StepFrames(1);
  ASSERT_EQ(world->ParticleCount(), 4);
  for (const Particle& p : world->Particles()) EXPECT_NEAR(p.position.x, 3, 1e-5f);

  world->transform->SetPosition({-5, 0, 0});
  local->transform->SetPosition({-5, 0, 0});
  engine.StepSeconds(0.5);
  for (const Particle& p : world->Particles()) {
    EXPECT_NEAR(world->WorldPosition(p).x, 3, 1e-5f);
    // Half a second at -10 gives a speed of -5 and a fall of about 1.25, which is why y must lie
    // below -1.
    EXPECT_NEAR(p.velocity.y, -5, 0.2f);
    EXPECT_LT(p.position.y, -1);
  }
  // Local particles follow their object, so their world x is its new -5 and not the 3 where they
  // began.
  for (const Particle& p : local->Particles()) EXPECT_NEAR(local->WorldPosition(p).x, -5, 1e-5f);
}

TEST(ParticleSystemTest, EmitsAtItsRateAndBurstsEachCycle) {
  Engine engine;
  ParticleSystem* ps = MakeSystem(engine, [](ParticleSystem& p) {
    p.emissionRate = 10;
    p.burstCount = 5;
    p.duration = 1;
    p.startLifetime = 100;
  });
  // Just short of the first cycle's end: one burst of 5 and about 9.5 streamed particles.
  engine.StepSeconds(0.95);
  EXPECT_NEAR(ps->ParticleCount(), 5 + 10, 1);
  // At 1.95 seconds the second cycle has added its burst, giving 10 and about 19.5. Stopping
  // before 2 keeps a third burst out.
  engine.StepSeconds(1.0);
  EXPECT_NEAR(ps->ParticleCount(), 2 * 5 + 20, 1);
}

}  // namespace

namespace {

// The graphics quality thins bursts and streams out, never below one particle of a burst.
TEST(ParticleSystemTest, QualityLevelScalesBurstsAndEmission) {
  struct Case {
    int level;
    int burst, emitted;  // of a burst of 8 and a second at 40 a second
  };
  // The expected numbers are the plain 8 and 40 times 0.25, 0.5, 1 and 2.
  for (const Case c : {Case{0, 2, 10}, Case{1, 4, 20}, Case{3, 8, 40}, Case{5, 16, 80}}) {
    vk::engine::QualitySettings::SetQualityLevel(c.level);
    Engine engine;
    ParticleSystem* burst = MakeSystem(engine, [](ParticleSystem& p) {
      p.burstCount = 8;
      p.emissionRate = 0;
      p.startLifetime = 10;
    });
    ParticleSystem* stream = MakeSystem(engine, [](ParticleSystem& p) {
      p.burstCount = 0;
      p.emissionRate = 40;
      p.startLifetime = 10;
    });
    engine.StepSeconds(1.0);
    EXPECT_EQ(burst->ParticleCount(), c.burst) << c.level;
    EXPECT_NEAR(stream->ParticleCount(), c.emitted, 1) << c.level;
  }
  // Level 0 keeps a quarter, which would leave a burst of one with no particle at all.
  vk::engine::QualitySettings::SetQualityLevel(0);
  Engine engine;
  ParticleSystem* one = MakeSystem(engine, [](ParticleSystem& p) {
    p.burstCount = 1;
    p.emissionRate = 0;
    p.startLifetime = 10;
  });
  engine.StepFrames(2);
  EXPECT_EQ(one->ParticleCount(), 1);
  // The level is static and would carry over into later tests. The checks above do not end the
  // test when they fail, so this line is still reached.
  vk::engine::QualitySettings::ResetStatics();
}

}  // namespace
