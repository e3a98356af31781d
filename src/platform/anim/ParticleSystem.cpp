/*
 * Simulates particles on the CPU, one step per Simulate call. A step ages and removes the old
 * particles, moves the survivors, then emits new ones, which therefore first move in the next
 * step. Play and Stop only set the flags and counters that Simulate acts on, apart from the
 * optional clearing. Emission by rate, by burst and by hand all goes through Emit and EmitOne,
 * where maxParticles is enforced.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"

namespace vk::anim {

using engine::Vector3;

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

float MinMax::Draw(engine::Random& random) const {
  // A fixed value draws nothing, so adding a range to one field does not reshuffle the others.
  return min == max ? min : random.Range(min, max);
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  burstPending_ = burstCount > 0;
  // Reserved again here because maxParticles may have changed since OnCreate.
  particles_.reserve(size_t(std::max(0, maxParticles)));
}

// With StopEmitting the living particles keep moving, since Tick runs for as long as IsAlive
// holds.
void ParticleSystem::Stop(StopBehavior behavior) {
  playing_ = false;
  burstPending_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  emitDebt_ = 0;
}

void ParticleSystem::Emit(int count) {
  engine::Random& random = gameObject->GetEngine().random;
  for (int i = 0; i < count; ++i) EmitOne(random);
}

bool ParticleSystem::IsEmitting() const {
  return playing_ && (looping || cycleTime_ < duration);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::Local ? transform->TransformPoint(p.position)
                                                   : p.position;
}

void ParticleSystem::OnCreate() {
  particles_.reserve(size_t(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
  if (playOnCreate) Play();
}

void ParticleSystem::Tick() {
  if (!IsAlive()) return;
  const engine::Engine& engine = gameObject->GetEngine();
  Simulate(useUnscaledTime ? engine.UnscaledDeltaTime() : engine.DeltaTime());
}

void ParticleSystem::Simulate(float seconds) {
  const float dt = std::max(0.0f, seconds);
  // Remembered so that the stop action runs only in the step that sees the system die, not for one
  // that was never alive.
  const bool wasAlive = IsAlive();

  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  // Gravity pulls down in the world even when particles live in the object's space.
  const Vector3 accel = simulationSpace == SimulationSpace::Local
                            ? transform->Rotation().Inverse() * gravity
                            : gravity;
  for (Particle& p : particles_) {
    // Velocity changes first and the position uses the new value: from rest, with an acceleration
    // of -10 and dt 0.1, velocity becomes -1 and the particle moves -0.1.
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
    if (fadeOut) p.color.a = startColor.a * (1 - p.age / p.lifetime);
  }

  const float density = engine::QualitySettings::Current().particleDensity;
  if (IsEmitting()) {
    if (burstPending_) {
      burstPending_ = false;
      // A thinner burst at a lower quality, but never none at all.
      Emit(burstCount > 0 ? std::max(1, static_cast<int>(
                                            std::lround(static_cast<float>(burstCount) * density)))
                          : 0);
    }
    // A one-shot emits only for what is left of its duration: at 4.9 of 5 seconds, a step of 0.25
    // counts as 0.1.
    const float span = looping ? dt : std::clamp(duration - cycleTime_, 0.0f, dt);
    emitDebt_ += std::max(0.0f, emissionRate) * density * span;
    const int due = int(emitDebt_);
    // The fraction is carried over, so low rates still emit: 10 per second at density 1 and 0.016
    // s steps adds 0.16 each time, giving one particle on the seventh step with 0.12 left.
    emitDebt_ -= float(due);
    Emit(due);
    cycleTime_ += dt;
    if (looping && cycleTime_ >= duration) {
      // Keeps the overshoot, so 5.15 in a 5-second cycle becomes 0.15. A step spanning several
      // cycles still queues one burst, and a zero duration queues none, as it would otherwise
      // burst every step.
      cycleTime_ = duration > 0 ? std::fmod(cycleTime_, duration) : 0.0f;
      burstPending_ = burstCount > 0 && duration > 0;
    }
  } else if (playing_) {
    cycleTime_ += dt;
  }

  if (playing_ && !looping && cycleTime_ >= duration && particles_.empty()) playing_ = false;
  if (wasAlive && !IsAlive() && stopAction == StopAction::Destroy) engine::Destroy(gameObject);
}

void ParticleSystem::EmitOne(engine::Random& random) {
  if (int(particles_.size()) >= maxParticles) return;
  // The order of the random draws is part of what a seed produces; reordering them changes the
  // particles.
  const Vector3 dir = Direction(random);
  Particle p;
  const float speed = startSpeed.Draw(random);
  // The lower bound keeps the division by lifetime in the fade finite.
  p.lifetime = std::max(1e-4f, startLifetime.Draw(random));
  p.size = startSize.Draw(random);
  p.color = startColor;
  if (simulationSpace == SimulationSpace::Local) {
    p.position = dir * radius;
    p.velocity = dir * speed;
  } else {
    p.position = transform->TransformPoint(dir * radius);
    // World particles take the object's rotation at birth and no longer follow it afterwards.
    p.velocity = transform->Rotation() * dir * speed;
  }
  particles_.push_back(p);
}

Vector3 ParticleSystem::Direction(engine::Random& random) const {
  const float phi = random.Range(0.0f, kTwoPi);
  switch (shape) {
    case EmitShape::Circle:
      return {std::cos(phi), std::sin(phi), 0};
    case EmitShape::Sphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere; a uniform
      // polar angle would crowd the poles.
      const float z = random.Range(-1.0f, 1.0f);
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      return {r * std::cos(phi), r * std::sin(phi), z};
    }
    case EmitShape::Cone:
      break;
  }
  // Drawing the cosine uniformly covers the cone evenly: an angle of 60 gives c from 0.5 to 1, and
  // 180 covers the whole sphere.
  const float minCos = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
  const float c = random.Range(minCos, 1.0f);
  const float s = std::sqrt(std::max(0.0f, 1 - c * c));
  return {s * std::cos(phi), s * std::sin(phi), c};
}

}  // namespace vk::anim
