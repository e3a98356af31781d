#include "device/xNotifications.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/Notifications.h"

namespace vk::device {

namespace {
int64_t NowLocalMillis() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().wallClock.NowLocalMillis()
                                      : engine::WallClock{}.NowLocalMillis();
}
}  // namespace

void xNotifications::Launch() {
  sdk::Notifications::Initialize();
}

void xNotifications::Add(const std::string& Message, int Delay, TimeValue unit) {
  const int64_t now = NowLocalMillis();
  const int64_t delayMillis = int64_t(Delay) * int64_t(unit) * 1000;
  sdk::Notifications::Schedule("", Message, now + delayMillis, now);
}

void xNotifications::CancelAll() {
  sdk::Notifications::CancelAll();
}

}  // namespace vk::device
