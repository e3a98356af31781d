#pragma once

#include <string>

// The call-back notification: scheduled when the game goes to the background, cancelled when it
// starts again.
namespace vk::device {

// Seconds per unit of a notification delay.
enum class TimeValue : int {
  Seconds = 1,
  Minuts = 60,
  Hours = 3600,
  Days = 86400,
  Weeks = 604800,
};

class xNotifications {
 public:
  static void Launch();
  // One notification after Delay × unit seconds, with Message as its text and no title.
  static void Add(const std::string& Message, int Delay, TimeValue unit);
  static void CancelAll();
  static bool CanUseNotifications() { return false; }
};

}  // namespace vk::device
