/*
 * Turns the public tween calls into filled slots in an engine's Facility and hands back light
 * handles to them. Transform tweens go through OnTransform, with Punch and Shake adding their own
 * settings on top, while getter and setter tweens and sequences find their engine through
 * FacilityFor. A refused request logs a warning and yields an empty handle. Kills and queries look
 * for an existing facility instead, and treat its absence as nothing to do. One flag is shared by
 * the whole file: reduced motion, read at the moment a punch or shake is built.
 */
#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/tween/Facility.h"

namespace vk::tween {

using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The fourth number stays 0, since only a colour needs all four.
Values FromVector(Vector3 p) {
  return {{p.x, p.y, p.z, 0}};
}

// A destroyed object gets no new tween: its destroy notice has gone out, nothing would kill it.
bool Usable(const GameObject* owner, const char* what) {
  if (owner && !owner->IsDestroyed()) return true;
  log::Warn("tween: {} asked for on {}", what, owner ? "a destroyed object" : "no object");
  return false;
}

// `slot` is written only on success, so a caller that wants to add settings starts it at null and
// tests it afterwards. The transform is checked first because the owner is reached through it.
Tween OnTransform(Transform* transform, Property property, Motion motion, Values given,
                  float duration, const char* what, Slot** slot = nullptr) {
  if (!transform) {
    log::Warn("tween: {} asked for on no transform", what);
    return {};
  }
  GameObject* owner = transform->gameObject;
  if (!Usable(owner, what)) return {};
  Facility& f = Facility::Of(owner->GetEngine());
  const Tween handle = f.Create(property, motion, owner, transform, duration);
  Slot* s = f.Get(handle);
  s->transform = transform;
  // Only the requested value is kept here. CaptureStart or ApplyFrom turns it into a start and an
  // end later, from whatever value the target has by then.
  s->given = given;
  if (slot) *slot = s;
  return handle;
}

// No owner is allowed and means the current engine, but a destroyed owner is refused rather than
// falling back to it. Null has already been logged, so callers just return an empty handle.
Facility* FacilityFor(const GameObject* owner, const char* what) {
  if (owner) return Usable(owner, what) ? &Facility::Of(owner->GetEngine()) : nullptr;
  if (!Engine::HasCurrent()) {
    log::Warn("tween: {} asked for with no engine running", what);
    return nullptr;
  }
  return &Facility::Of(Engine::Current());
}

// Shared by all engines and read only while a punch or shake is being built, so a change leaves
// running ones as they are. Plain moves, scales, rotations and fades ignore it.
bool reducedMotion = false;

Tween Punch(Transform* transform, Property property, Vector3 punch, float duration, int vibrato,
            float elasticity) {
  Slot* s = nullptr;
  // `given` stays empty: a punch has no end value, only an offset from the value found at its
  // start.
  const Tween handle = OnTransform(transform, property, Motion::Punch, {}, duration, "a punch", &s);
  if (!s) return handle;
  // With reduced motion the tween still exists and runs its full duration, only with a zero
  // offset, so callbacks and sequences that depend on it keep their timing.
  s->punch = reducedMotion ? Vector3{} : punch;
  s->vibrato = std::max(1, vibrato);
  // Scales the swings against the punch: 0 removes them, 1 makes them as strong as the forward
  // ones.
  s->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return handle;
}

Tween Shake(Transform* transform, Property property, float duration, Vector3 strength, int vibrato,
            float randomness) {
  Slot* s = nullptr;
  const Tween handle = OnTransform(transform, property, Motion::Shake, {}, duration, "a shake", &s);
  if (!s) return handle;
  // Must be set before BuildShake, which works out the number of points from it.
  s->vibrato = std::max(1, vibrato);
  // Built as ever, so the random numbers drawn stay the same with the motion reduced or not.
  BuildShake(*s, reducedMotion ? Vector3{} : strength, randomness,
             transform->gameObject->GetEngine().random);
  return handle;
}

// The facility to kill or query in: the owner's engine, or the current one for keys and ids.
Facility* ExistingFacility(const GameObject* owner) {
  // Find can give null, and each caller then answers 0, false or empty.
  if (owner) return Facility::Find(owner->GetEngine());
  return Engine::HasCurrent() ? Facility::Find(Engine::Current()) : nullptr;
}

}  // namespace

void SetReducedMotion(bool reduced) {
  reducedMotion = reduced;
}
bool ReducedMotion() {
  return reducedMotion;
}

Tween Scale(Transform* transform, Vector3 end, float duration) {
  return OnTransform(transform, Property::Scale, Motion::Lerp, FromVector(end), duration,
                     "a scale");
}

Tween Scale(Transform* transform, float end, float duration) {
  return Scale(transform, Vector3{end, end, end}, duration);
}

Tween Move(Transform* transform, Vector3 worldEnd, float duration) {
  return OnTransform(transform, Property::Position, Motion::Lerp, FromVector(worldEnd), duration,
                     "a move");
}

Tween MoveLocal(Transform* transform, Vector3 end, float duration) {
  return OnTransform(transform, Property::LocalPosition, Motion::Lerp, FromVector(end), duration,
                     "a local move");
}

// The only maker of AnchorPos tweens. ReadValue and WriteValue cast the stored transform back to
// RectTransform for this property, so it must never be given a plain Transform.
Tween AnchorPos(engine::RectTransform* rect, engine::Vector2 end, float duration) {
  return OnTransform(rect, Property::AnchorPos, Motion::Lerp, {{end.x, end.y, 0, 0}}, duration,
                     "an anchored move");
}

// `end` is in Euler degrees. The mode is stored after creation, which is early enough because it
// is read only when the start and end are worked out.
Tween Rotate(Transform* transform, Vector3 end, float duration, RotateMode mode) {
  Slot* s = nullptr;
  const Tween handle = OnTransform(transform, Property::Rotation, Motion::Lerp, FromVector(end),
                                   duration, "a rotation", &s);
  if (s) s->rotateMode = mode;
  return handle;
}

// The getter supplies the start value and the setter takes each new one, so both are required.
// They are checked before a slot is created, so a refused call leaves nothing behind.
Tween ColorTo(GameObject* owner, ColorGetter get, ColorSetter set, engine::Color end,
              float duration) {
  if (!get || !set) {
    log::Warn("tween: a colour tween needs a getter and a setter");
    return {};
  }
  Facility* f = FacilityFor(owner, "a colour tween");
  if (!f) return {};
  const Tween handle = f->Create(Property::Color, Motion::Lerp, owner, owner, duration);
  Slot* s = f->Get(handle);
  s->getColor = std::move(get);
  s->setColor = std::move(set);
  s->given = {{end.r, end.g, end.b, end.a}};
  return handle;
}

// Only the alpha is stored, yet the getter and setter handle whole colours: each write reads the
// current colour and replaces its alpha, so red, green and blue can change meanwhile.
Tween Fade(GameObject* owner, ColorGetter get, ColorSetter set, float endAlpha, float duration) {
  if (!get || !set) {
    log::Warn("tween: a fade needs a getter and a setter");
    return {};
  }
  Facility* f = FacilityFor(owner, "a fade");
  if (!f) return {};
  const Tween handle = f->Create(Property::Fade, Motion::Lerp, owner, owner, duration);
  Slot* s = f->Get(handle);
  s->getColor = std::move(get);
  s->setColor = std::move(set);
  s->given = {{endAlpha, 0, 0, 0}};
  return handle;
}

Tween Float(GameObject* owner, FloatGetter get, FloatSetter set, float end, float duration) {
  if (!get || !set) {
    log::Warn("tween: a float tween needs a getter and a setter");
    return {};
  }
  Facility* f = FacilityFor(owner, "a float tween");
  if (!f) return {};
  const Tween handle = f->Create(Property::Float, Motion::Lerp, owner, owner, duration);
  Slot* s = f->Get(handle);
  s->getFloat = std::move(get);
  s->setFloat = std::move(set);
  s->given = {{end, 0, 0, 0}};
  return handle;
}

Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato,
                 float elasticity) {
  return Punch(transform, Property::Scale, punch, duration, vibrato, elasticity);
}

// Moves the local position, so a moving parent carries the punch along.
Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
  return Punch(transform, Property::LocalPosition, punch, duration, vibrato, elasticity);
}

// `punch` is in degrees per axis, added to the Euler angles found at the start.
Tween PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
  return Punch(transform, Property::Rotation, punch, duration, vibrato, elasticity);
}

Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato,
                    float randomness) {
  return Shake(transform, Property::LocalPosition, duration, strength, vibrato, randomness);
}

// A single strength shakes x and y alike and leaves z alone, so depth does not change.
Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato,
                    float randomness) {
  return ShakePosition(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness);
}

Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato,
                    float randomness) {
  return Shake(transform, Property::Rotation, duration, strength, vibrato, randomness);
}

// A single strength turns about z only, which keeps a flat object in its plane.
Tween ShakeRotation(Transform* transform, float duration, float strength, int vibrato,
                    float randomness) {
  return ShakeRotation(transform, duration, Vector3{0, 0, strength}, vibrato, randomness);
}

Tween ShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato,
                 float randomness) {
  return Shake(transform, Property::Scale, duration, strength, vibrato, randomness);
}

Tween ShakeScale(Transform* transform, float duration, float strength, int vibrato,
                 float randomness) {
  return ShakeScale(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness);
}

// Starts with length 0 and grows as tweens, callbacks and intervals are added. Property::None
// means it has no value of its own to read or write.
Sequence NewSequence(GameObject* owner) {
  Facility* f = FacilityFor(owner, "a sequence");
  if (!f) return {};
  return Facility::AsSequence(f->Create(Property::None, Motion::Sequence, owner, owner, 0));
}

// ---------------------------------------------------------------- kills and queries

int Kill(GameObject* owner, bool complete) {
  Facility* f = owner ? ExistingFacility(owner) : nullptr;
  if (!f) return 0;
  // Matching compares this copied id, so the search does not touch the owner while tweens are
  // being killed.
  const uint64_t id = owner->id;
  return f->KillWhere([id](const Slot& s) { return s.ownerId == id; }, complete);
}

// Matches the slot's target, so a tween given another key by SetTarget is no longer found here,
// though its owner still finds it.
int Kill(Transform* transform, bool complete) {
  Facility* f = transform ? ExistingFacility(transform->gameObject) : nullptr;
  if (!f) return 0;
  return f->KillWhere([transform](const Slot& s) { return s.target == transform; }, complete);
}

// Looks only in the current engine. A null key is refused, as it would otherwise match any tween
// whose target was set to null.
int KillTarget(const void* key, bool complete) {
  Facility* f = key ? ExistingFacility(nullptr) : nullptr;
  if (!f) return 0;
  return f->KillWhere([key](const Slot& s) { return s.target == key; }, complete);
}

// An empty id is refused before the search, so it cannot sweep up tweens that carry no id.
int KillById(std::string_view id, bool complete) {
  Facility* f = id.empty() ? nullptr : ExistingFacility(nullptr);
  if (!f) return 0;
  return f->KillWhere([id](const Slot& s) { return s.id == id; }, complete);
}

int KillAll(bool complete) {
  Facility* f = ExistingFacility(nullptr);
  if (!f) return 0;
  return f->KillWhere([](const Slot&) { return true; }, complete);
}

// Asks by owner id with no target; the transform overload does the reverse, passing 0 and the
// transform.
bool IsTweening(const GameObject* owner) {
  Facility* f = owner ? ExistingFacility(owner) : nullptr;
  return f && f->Any(owner->id, nullptr);
}

bool IsTweening(const Transform* transform) {
  Facility* f = transform ? ExistingFacility(transform->gameObject) : nullptr;
  return f && f->Any(0, transform);
}

int ActiveCount() {
  const Facility* f = ExistingFacility(nullptr);
  return f ? f->ActiveCount() : 0;
}

void SetPacing(engine::Engine& engine, bool on) {
  Facility::Of(engine).SetPacing(on);
}

bool NeedsEveryFrame() {
  const Facility* f = ExistingFacility(nullptr);
  return f && f->NeedsEveryFrame();
}

// Empty when there is no facility, and also whenever the facility itself has no step to report.
std::optional<int64_t> TicksToNextStep() {
  const Facility* f = ExistingFacility(nullptr);
  return f ? f->TicksToNextStep() : std::nullopt;
}

}  // namespace vk::tween
