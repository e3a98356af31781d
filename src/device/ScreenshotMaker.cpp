#include "device/ScreenshotMaker.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace vk::device {

namespace {
// From 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifferenceMillis = 11644473600000;
constexpr int64_t kTicksPerMilli = 10000;

int64_t LocalOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}
}  // namespace

std::filesystem::path ScreenshotMaker::PathFor(int width, int height, int64_t fileTime) {
  return folder / fmt::format("Screen_{}x{}_{}.png", width, height, fileTime);
}

int64_t ScreenshotMaker::FileTime(int64_t localMillis, int64_t utcOffsetSeconds) {
  return (localMillis - utcOffsetSeconds * 1000 + kEpochDifferenceMillis) * kTicksPerMilli;
}

bool ScreenshotMaker::Take(int width, int height, int64_t fileTime, std::string* error) {
  if (!capture || folder.empty()) {
    *error = "no screen to take a picture of";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = fmt::format("cannot make {}: {}", folder.string(), ec.message());
    return false;
  }
  const std::filesystem::path file = PathFor(width, height, fileTime);
  if (!capture(file, error)) return false;
  log::Info("screenshot {}", file.string());
  return true;
}

void ScreenshotMaker::Tick() {
  engine::Engine& engine = gameObject->GetEngine();
  if (!engine.input.GetDeveloperKeyDown(engine::Key::S)) return;
  std::string error;
  const int64_t fileTime = FileTime(engine.wallClock.NowLocalMillis(), LocalOffsetSeconds());
  if (!Take(engine.screen.width, engine.screen.height, fileTime, &error))
    log::Warn("screenshot: {}", error);
}

}  // namespace vk::device
