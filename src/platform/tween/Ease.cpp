/*
 * Computes easing curves as plain functions of time, with no state between calls. Evaluate settles
 * both ends first, then picks a formula by curve, so the helpers only see t strictly between 0 and
 * 1. The In forms of Elastic and Bounce are the Out helper mirrored in time and value, and their
 * InOut forms join two half-size copies at 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace vk::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, each shifted to its own low point and raised so that its
// edges touch 1. The second is centred on 1.5 / d with a half width of 0.5 / d: 7.5625 * (0.5 /
// 2.75)^2 = 0.25, and 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// A spring that settles on 1: amplitude below 1 cannot reach the end value, so it is raised to 1.
float OutElastic(float t, float amplitude, float period) {
  float shift = period / 4;
  if (amplitude < 1) {
    amplitude = 1;
  } else {
    // Picks the phase at which the sine is -1 / amplitude at t = 0, so the curve starts at 0. For
    // amplitude 1 this equals period / 4, the value above; a smaller amplitude would take asin out
    // of its domain.
    shift = period / (2 * kPi) * std::asin(1 / amplitude);
  }
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - shift) * (2 * kPi) / period) + 1;
}

float OutPower(float t, int power) {
  return 1 - std::pow(1 - t, float(power));
}

float InOutPower(float t, int power) {
  // The factor makes the halves meet at 0.5: for power 2, 2 * 0.5^2 = 0.5, and the second half
  // gives 1 - 1^2 / 2 = 0.5.
  if (t < 0.5f) return std::pow(2.0f, float(power - 1)) * std::pow(t, float(power));
  return 1 - std::pow(-2 * t + 2, float(power)) / 2;
}

}  // namespace

// Elastic needs its own cases because the struct's first field defaults to the Back overshoot,
// which would otherwise be read as an amplitude of 1.70158.
EaseParams DefaultParams(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
      return {1.0f, 0.3f};
    case Ease::InOutElastic:
      return {1.0f, 0.45f};
    default:
      return {};
  }
}

float Evaluate(Ease ease, float t, EaseParams params) {
  // The ends are exact whatever the curve computes there, so a tween's last frame is its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  const float s = params.overshootOrAmplitude;
  // The elastic formula divides by the period, so zero, negative and NaN periods are replaced.
  const float period = params.period > 0 ? params.period : 0.3f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Just above 0 this is about 2^-10, or 0.001, so there is a tiny step from the exact 0
      // returned at the start.
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The halves meet at 0.5 whatever k is: at t = 0.5 the first gives ((k + 1) - k) / 2.
      const float k = s * 1.525f;
      if (t < 0.5f) return (4 * t * t * ((k + 1) * 2 * t - k)) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InElastic:
      return 1 - OutElastic(1 - t, s, period);
    case Ease::OutElastic:
      return OutElastic(t, s, period);
    case Ease::InOutElastic:
      if (t < 0.5f) return (1 - OutElastic(1 - 2 * t, s, period)) / 2;
      return (1 + OutElastic(2 * t - 1, s, period)) / 2;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace vk::tween
