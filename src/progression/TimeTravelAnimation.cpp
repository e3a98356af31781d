/*
 * Draws the travelling clock from elapsed_ alone: hands, sweep and coins are recomputed on each
 * pose, with no state carried between frames. OnEnable rewinds and poses at once, so a reopened
 * window does not show its old position.
 */
#include "progression/TimeTravelAnimation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace vk::progression {

namespace {

// A hand's dots along the angle (turns clockwise from twelve o'clock).
void PlaceHand(const std::vector<engine::RectTransform*>& dots, float length, float turns) {
  const float angle = 2 * std::numbers::pi_v<float> * turns;
  const float n = static_cast<float>(dots.size());
  for (size_t i = 0; i < dots.size(); ++i) {
    // Dots are spaced evenly and the last one sits at full length: four dots on a length of 100
    // land at 25, 50, 75 and 100. An empty hand skips the loop, so n is not used as a zero
    // divisor.
    const float r = length * (static_cast<float>(i) + 1) / n;
    if (dots[i]) dots[i]->anchoredPosition = {r * std::sin(angle), r * std::cos(angle)};
  }
}

}  // namespace

void TimeTravelAnimation::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void TimeTravelAnimation::Tick() {
  elapsed_ += engine::Time::DeltaTime();
  Pose();
}

void TimeTravelAnimation::Pose() {
  PlaceHand(minuteHand, minuteLength, elapsed_ * kMinuteTurnsPerSecond);
  PlaceHand(hourHand, hourLength, elapsed_ * kHourTurnsPerSecond);
  if (sweep) sweep->SetFillAmount(std::fmod(elapsed_ * kMinuteTurnsPerSecond, 1.0f));

  // Coins leave the clock one after another on spread-out headings, fading as they go.
  const float count = static_cast<float>(coins.size());
  for (size_t i = 0; i < coins.size(); ++i) {
    ui::Image* coin = coins[i];
    if (!coin) continue;
    // Spreads the coins evenly over one cycle: with four, coin 1 runs a quarter cycle ahead of
    // coin 0.
    const float offset = kCoinSeconds * static_cast<float>(i) / count;
    const float t = std::fmod(elapsed_ + offset, kCoinSeconds) / kCoinSeconds;
    // Each coin turns 0.382 of a circle, about 137.5 degrees, from the one before, so neighbours
    // in the list fly well apart.
    const float heading = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) * 0.382f);
    const float r = coinDistance * t;
    coin->Rect()->anchoredPosition = {r * std::sin(heading), r * std::cos(heading)};
    engine::Color c = coin->color;
    c.a = 1 - t * t;
    coin->color = c;
  }
}

}  // namespace vk::progression
