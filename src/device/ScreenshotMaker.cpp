/*
 * Names a picture of the screen after its size and local time and hands the path to the capture
 * hook. On the developer key, Tick passes the size and time to Take, which checks that a folder
 * and hook are set, makes the folder, gets a free name from PathFor and calls the hook. A failure
 * comes back as text, which Tick logs.
 */
#include "device/ScreenshotMaker.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"

namespace vk::device {

std::filesystem::path ScreenshotMaker::PathFor(int width, int height, int64_t localMillis) {
  // Read as a moment of UTC, the local milliseconds give the local clock's fields.
  const std::time_t seconds = static_cast<std::time_t>(localMillis / 1000);
  std::tm t{};
  gmtime_r(&seconds, &t);
  // No colons: the name must also be one that other systems' file managers can copy.
  const std::string stem =
      fmt::format("Screen_{}x{}_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", width, height,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::filesystem::path file = folder / (stem + ".png");
  std::error_code ec;
  // The bare name is tried first, then "_2", "_3" and so on; the bound ends the search at "_999".
  // Because ec is passed, a failed lookup counts as "not there" instead of throwing.
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = folder / fmt::format("{}_{}.png", stem, n);
  return file;
}

bool ScreenshotMaker::Take(int width, int height, int64_t localMillis, std::string* error) {
  if (!capture || folder.empty()) {
    *error = "no screen to take a picture of";
    return false;
  }
  std::error_code ec;
  // A folder that already exists leaves ec clear, so only a real failure stops here.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = fmt::format("cannot make {}: {}", folder.string(), ec.message());
    return false;
  }
  const std::filesystem::path file = PathFor(width, height, localMillis);
  if (!capture(file, error)) return false;
  log::Info("screenshot {}", file.string());
  return true;
}

void ScreenshotMaker::Tick() {
  engine::Engine& engine = gameObject->GetEngine();
  if (!engine.input.GetDeveloperKeyDown(engine::Key::S)) return;
  std::string error;
  if (!Take(engine.screen.width, engine.screen.height, engine.wallClock.NowLocalMillis(), &error))
    log::Warn("screenshot: {}", error);
}

}  // namespace vk::device
