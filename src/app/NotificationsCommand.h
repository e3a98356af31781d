#pragma once

#include <string>

#include "app/Options.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {

// `voskara notifications`: lists the notifications still to fire, earliest first, one line each.
// Returns the exit code: 1 when the file is there but cannot be read.
int RunNotificationsCommand(const Options& options);

// "2026-12-23 13:05:07 Come back" (local fire time, then "title: " when there is one, the text).
std::string NotificationLine(const sdk::PendingNotification& entry);

}  // namespace vk::app
