#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui

namespace vk::rewards {

enum class typeDaily : int { time_travel = 0, x2_speed = 1, spins = 2, diamonds = 3 };

// One day of the calendar: its reward and its look as a past, today's or a coming day.
class DailyRewardController : public engine::Component {
 public:
  typeDaily curTypeDaily = typeDaily::diamonds;
  float valueReward = 0;

  ui::Image* mainIco = nullptr;
  std::string icoTimeTravel, icoX2Speed, icoSpin, icoDiamonds;
  std::string icoActiveTimeTravel, icoActiveX2Speed, icoActiveSpin, icoActiveDiamonds;
  std::string icoCollected;
  std::string ActiveBack;
  ui::Text* infoText = nullptr;
  ui::Text* dayText = nullptr;
  engine::Color infoColor, dayColor, infoColorActive, dayColorActive;
  ui::Image* _back = nullptr;

  void ActiveYesterday();
  void ActiveToday();
  // Back to a coming day's look, so the calendar can mark again after a day was taken in the
  // same run (today becomes taken; after the last day every mark goes).
  void Plain();
  // The entry's own start-up; the calendar runs it before marking, so a mark is never undone.
  void Setup();

  void OnFirstFrame() override { Setup(); }

 private:
  const std::string& Icon(bool today) const;
  bool setUp_ = false;
};

}  // namespace vk::rewards
