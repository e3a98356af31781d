/*
 * Hands the call-back notification to the platform's scheduler. Add turns a relative delay into an
 * absolute local time: 2 Hours becomes now + 2 * 3600 * 1000 = now + 7,200,000 ms.
 */
#include "device/xNotifications.h"

#include <cstdint>

#include "platform/sdk/Notifications.h"

namespace vk::device {

void xNotifications::Launch() {
  sdk::Notifications::Initialize();
}

void xNotifications::Add(const std::string& message, int delay, TimeValue timeValue) {
  // At most 2^31 weeks in milliseconds, well inside int64.
  const int64_t delayMillis = int64_t(delay) * int64_t(timeValue) * 1000;
  sdk::Notifications::Schedule("", message, sdk::Notifications::NowLocalMillis() + delayMillis);
}

void xNotifications::CancelAll() {
  sdk::Notifications::CancelAll();
}

}  // namespace vk::device
