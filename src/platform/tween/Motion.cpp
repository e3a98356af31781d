/*
 * Computes what a tween's value is at a given time and moves it between slot and target.
 * CaptureStart or ApplyFrom first fixes the start and end; WriteAt then maps a time to a loop and
 * a fraction, ValueAt eases that into a value, and WriteValue stores it. Each value travels as
 * four floats, whatever the property. Punch and shake are offsets added to the start, and a shake
 * follows points that BuildShake must have laid out beforehand.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween/Facility.h"

namespace vk::tween {

using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

Values FromVector(Vector3 p) {
  return {{p.x, p.y, p.z, 0}};
}
Vector3 ToVector(const Values& v) {
  return {v.v[0], v.v[1], v.v[2]};
}
Values Add(const Values& a, const Values& b) {
  return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
Values Sub(const Values& a, const Values& b) {
  return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
Values Scaled(const Values& a, float k) {
  return {{a.v[0] * k, a.v[1] * k, a.v[2] * k, a.v[3] * k}};
}
// Exact at both ends, so the last frame lands on the end value bit for bit.
Values Mix(const Values& a, const Values& b, float k) {
  if (k == 0) return a;
  if (k == 1) return b;
  return Add(a, Scaled(Sub(b, a), k));
}

// Gives the same turn within -180..180: 340 becomes -20 and -340 becomes 20.
float Wrap180(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// One half swing per vibrato, fading linearly to nothing. With vibrato 4 and elasticity 0.5, k =
// 0.125 gives 1 * 0.875 of the punch, and k = 0.375 gives -0.5 * 0.625, the first swing back.
Vector3 PunchOffset(const Slot& s, float k) {
  const float swing = std::sin(kPi * float(s.vibrato) * k);
  const float lobe = swing >= 0 ? swing : swing * s.elasticity;
  return s.punch * (lobe * (1 - k));
}

// Walks straight lines from zero through the points. With 4 points, k = 0.375 gives 1.5 segments:
// halfway from points[0] to points[1]. At k = 1 the index is held to the last point, which is
// zero, so the shake ends where it began.
Vector3 ShakeOffset(const Slot& s, float k) {
  const auto& points = s.shakePoints;
  if (points.empty()) return {};
  const float segments = k * float(points.size());
  const size_t j = std::min(points.size() - 1, size_t(segments));
  const float f = std::clamp(segments - float(j), 0.0f, 1.0f);
  const Vector3 from = j == 0 ? Vector3{} : points[j - 1];
  return from + (points[j] - from) * f;
}

// The value `frac` (0..1) of the way through loop number `loop`.
Values ValueAt(const Slot& s, int64_t loop, float frac) {
  // Odd yoyo loops mirror the fraction before easing, so the way back retraces the same curve.
  const bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
  const float k = Evaluate(s.ease, backward ? 1 - frac : frac, s.easeParams);
  switch (s.motion) {
    case Motion::Punch:
      // Clamped because an ease result outside 0..1 would revive the fading swing. Punch and shake
      // return before the incremental case, so their offsets never pile up over loops.
      return Add(s.start, FromVector(PunchOffset(s, std::clamp(k, 0.0f, 1.0f))));
    case Motion::Shake:
      return Add(s.start, FromVector(ShakeOffset(s, std::clamp(k, 0.0f, 1.0f))));
    default:
      break;
  }
  if (s.loopType == LoopType::Incremental) {
    const Values change = Sub(s.end, s.start);
    // Each loop goes on from where the last ended: from 0 to 10, halfway through loop 2 is 25.
    return Add(s.start, Scaled(change, float(loop) + k));
  }
  return Mix(s.start, s.end, k);
}

}  // namespace

Values ReadValue(Slot& s) {
  switch (s.property) {
    case Property::Scale:
      return FromVector(s.transform->LocalScale());
    case Property::Position:
      return FromVector(s.transform->Position());
    case Property::LocalPosition:
      return FromVector(s.transform->LocalPosition());
    case Property::AnchorPos: {
      const auto* rect = static_cast<engine::RectTransform*>(s.transform);
      return {{rect->anchoredPosition.x, rect->anchoredPosition.y, 0, 0}};
    }
    case Property::Rotation:
      return FromVector(s.transform->LocalEulerAngles());
    case Property::Color: {
      const engine::Color c = s.getColor();
      return {{c.r, c.g, c.b, c.a}};
    }
    case Property::Fade:
      return {{s.getColor().a, 0, 0, 0}};
    case Property::Float:
      return {{s.getFloat(), 0, 0, 0}};
    case Property::None:
      break;
  }
  return {};
}

void WriteValue(Slot& s, const Values& v) {
  switch (s.property) {
    case Property::Scale:
      s.transform->SetLocalScale(ToVector(v));
      return;
    case Property::Position:
      s.transform->SetPosition(ToVector(v));
      return;
    case Property::LocalPosition:
      s.transform->SetLocalPosition(ToVector(v));
      return;
    case Property::AnchorPos:
      static_cast<engine::RectTransform*>(s.transform)->anchoredPosition = {v.v[0], v.v[1]};
      return;
    case Property::Rotation:
      s.transform->SetLocalEulerAngles(ToVector(v));
      return;
    case Property::Color:
      s.setColor({v.v[0], v.v[1], v.v[2], v.v[3]});
      return;
    case Property::Fade: {
      // Read afresh on every write, so changes others make to the remaining channels survive.
      engine::Color c = s.getColor();
      c.a = v.v[0];
      s.setColor(c);
      return;
    }
    case Property::Float:
      s.setFloat(v.v[0]);
      return;
    case Property::None:
      return;
  }
}

void CaptureStart(Slot& s) {
  if (s.motion == Motion::Sequence) return;
  // Kept as a rotation beside the angles, for WriteAt to restore after a punch or shake.
  if (s.property == Property::Rotation) s.startRotation = s.transform->LocalRotation();
  if (s.motion != Motion::Lerp) {
    s.start = ReadValue(s);
    return;
  }
  if (s.from) return;  // From() read both ends already
  s.start = ReadValue(s);
  // With a start of 5 and 3 given, the end is 8 if relative, else 3.
  s.end = s.relative ? Add(s.start, s.given) : s.given;
  if (s.property == Property::Rotation && s.rotateMode == RotateMode::Fast && !s.relative) {
    // Takes the short way round on each axis: from 350 to 10 the end becomes 370, a turn of 20
    // rather than -340.
    for (int i = 0; i < 3; ++i) s.end.v[i] = s.start.v[i] + Wrap180(s.end.v[i] - s.start.v[i]);
  }
}

// Swaps the roles: the given value becomes the start and the current one the end. It writes the
// start at once, so the target jumps before the tween begins.
void ApplyFrom(Slot& s) {
  const Values current = ReadValue(s);
  s.start = s.relative ? Add(current, s.given) : s.given;
  s.end = current;
  if (s.property == Property::Rotation && s.rotateMode == RotateMode::Fast && !s.relative) {
    for (int i = 0; i < 3; ++i) s.end.v[i] = s.start.v[i] + Wrap180(s.end.v[i] - s.start.v[i]);
  }
  s.from = true;
  WriteValue(s, s.start);
}

// The delay counts once and an endless tween as one loop: delay 10, duration 60 and 3 loops make
// 190.
int64_t SpanTicks(const Slot& s) {
  return s.delay + s.duration * std::max(1, s.loops);
}

// `t` excludes the delay. With duration 60 and 2 loops, t = 90 is halfway through loop 1 and t =
// 120 is finished. A duration of 0 finishes at once, even when endless, which also keeps the
// divisions below from dividing by zero.
Progress WriteAt(Slot& s, int64_t t) {
  const bool endless = s.loops < 0;
  const bool finished = s.duration <= 0 || (!endless && t >= s.duration * s.loops);
  if (finished) {
    const int64_t loops = std::max(1, s.loops);
    if (s.motion != Motion::Lerp && s.property == Property::Rotation) {
      // Punch and shake give back the exact rotation they found, not a round trip through angles.
      s.transform->SetLocalRotation(s.startRotation);
    } else {
      // Asks for the end of the last loop rather than the end value, so a yoyo with 2 loops rests
      // at its start.
      WriteValue(s, ValueAt(s, loops - 1, 1.0f));
    }
    return {loops, true};
  }
  const int64_t loop = t / s.duration;
  const float frac = float(double(t % s.duration) / double(s.duration));
  WriteValue(s, ValueAt(s, loop, frac));
  return {loop, false};
}

// Needs the slot's duration and vibrato already set. Vibrato 10 over half a second gives 5 points
// with strengths 1, 0.75, 0.5, 0.25 and 0.
void BuildShake(Slot& s, Vector3 strength, float randomness, engine::Random& random) {
  const float seconds = float(engine::TicksToSeconds(s.duration));
  // Capped so that a silly vibrato or duration cannot ask for millions of points.
  const int count = int(std::clamp(std::lround(double(s.vibrato) * seconds), 2L, 4096L));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  s.shakePoints.resize(size_t(count));
  float angle = random.Range(0.0f, 360.0f);
  for (int k = 0; k + 1 < count; ++k) {
    // Each point lies roughly opposite the last; randomness 0 shakes along one line.
    if (k > 0) angle += 180 + random.Range(-randomness, randomness);
    const float fade = 1 - float(k) / float(count - 1);
    const float c = std::cos(angle * math::kDeg2Rad) * fade;
    const float sn = std::sin(angle * math::kDeg2Rad) * fade;
    s.shakePoints[size_t(k)] = {c * strength.x, sn * strength.y, c * strength.z};
  }
  s.shakePoints.back() = {};
}

}  // namespace vk::tween
