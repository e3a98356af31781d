#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::engine {
class Random;
}

namespace vk::anim {

// A value that is either fixed or drawn uniformly from [min, max] for each particle.
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a plain number is the common case
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
  float Draw(engine::Random& random) const;
};

enum class SimulationSpace { Local, World };
// Directions new particles take: all around, inside a cone around the object's +z, or in the
// object's xy plane (flat effects on the UI canvas).
enum class EmitShape { Sphere, Cone, Circle };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };
// What happens once a system stopped and its last particle died.
enum class StopAction { None, Destroy };

// In the system's local space or in world space, as simulationSpace says.
struct Particle {
  engine::Vector3 position;
  engine::Vector3 velocity;
  engine::Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

// Emits and moves particles; the renderer draws Particles(). Directions come from the engine's
// seeded random source, so the same seed gives the same particles. The list is reserved to
// maxParticles, so a running system does not allocate per frame.
class ParticleSystem : public engine::Component {
 public:
  bool playOnCreate = true;
  // Seconds of one emission cycle; a looping system starts a new cycle (and burst) after it.
  float duration = 5;
  bool looping = true;
  MinMax startLifetime = 5;
  MinMax startSpeed = 5;
  MinMax startSize = 1;
  engine::Color startColor = engine::Color::White();
  // Fades each particle's alpha from its start colour to zero over its life.
  bool fadeOut = false;
  float emissionRate = 10;
  int burstCount = 0;
  int maxParticles = 1000;
  // World-space acceleration.
  engine::Vector3 gravity{};
  SimulationSpace simulationSpace = SimulationSpace::Local;
  EmitShape shape = EmitShape::Cone;
  // Half-angle of the cone, in degrees.
  float coneAngle = 25;
  // Particles start this far from the centre along their direction.
  float radius = 0;
  bool useUnscaledTime = false;
  StopAction stopAction = StopAction::None;

  // Starts a new cycle (from time 0, with its burst at the next step); particles alive stay.
  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear();
  // Emits now, whatever the playing state, up to maxParticles.
  void Emit(int count);
  // Advances by `seconds`; Tick calls it with the frame's delta.
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Playing, or stopped with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return int(particles_.size()); }
  // Seconds into the current cycle.
  float CycleTime() const { return cycleTime_; }
  engine::Vector3 WorldPosition(const Particle& p) const;

  void OnCreate() override;
  void OnEnable() override;
  void Tick() override;

 private:
  void EmitOne(engine::Random& random);
  engine::Vector3 Direction(engine::Random& random) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace vk::anim
