#pragma once

#include <string>

// The call-back notification: scheduled when the game goes to the background, cancelled when it
// starts again.
namespace vk::device {

// The units of a notification delay, each worth its value in seconds. Scoped as the game's time
// helpers name them.
struct xTime {
  struct AFK {
    enum class AFKSessionParam : int {
      Seconds = 1,
      Minutes = 60,
      Hours = 3600,
      Days = 86400,
      Weeks = 604800,
    };
  };
};
using TimeValue = xTime::AFK::AFKSessionParam;

class xNotifications {
 public:
  static void Launch();
  // One notification `delay` × `timeValue` seconds after now on the engine's wall clock, with
  // `message` as its text and no title. A delay that is not in the future is delivered at once,
  // so nothing stays pending.
  static void Add(const std::string& message, int delay, TimeValue timeValue);
  static void CancelAll();
  // There is no system notification centre to ask for rights on a desktop.
  static bool CanUseNotifications() { return false; }
};

}  // namespace vk::device
