#pragma once

#include <cstdint>

// Easing curves: how a tween's progress (0..1 of one loop, in time) maps to its progress in value.
// Every curve gives exactly 0 at 0 and exactly 1 at 1, so a tween lands on its end value; Back and
// Elastic overshoot in between, Bounce touches 1 several times before it settles.
//
//   Linear
//   InSine  OutSine  InOutSine        gentle
//   InQuad  OutQuad  InOutQuad        t^2 (OutQuad is the default of every tween)
//   InCubic OutCubic InOutCubic       t^3
//   InQuart OutQuart InOutQuart       t^4
//   InQuint OutQuint InOutQuint       t^5
//   InExpo  OutExpo  InOutExpo        2^(10t), very sharp
//   InCirc  OutCirc  InOutCirc        a quarter circle
//   InBack  OutBack  InOutBack        pulls back (or overshoots) by `overshoot` (1.70158 by
//   default) InElastic OutElastic InOutElastic a decaying spring of `amplitude` (1) and `period`
//   (0.3) InBounce OutBounce InOutBounce    a ball dropping on the end value
namespace vk::tween {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The shape knobs of Back (overshoot) and Elastic (amplitude, period); other curves ignore them.
struct EaseParams {
  float overshootOrAmplitude = 1.70158f;
  float period = 0.3f;
};

// The knobs a curve uses when none are given: overshoot 1.70158 for Back, amplitude 1 and period
// 0.3 for Elastic (0.45 for InOutElastic, whose two halves would otherwise feel rushed).
EaseParams DefaultParams(Ease ease);

// Progress in value at progress in time `t`; t is clamped to [0, 1].
float Evaluate(Ease ease, float t, EaseParams params);
inline float Evaluate(Ease ease, float t) {
  return Evaluate(ease, t, DefaultParams(ease));
}

}  // namespace vk::tween
