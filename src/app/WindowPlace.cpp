/*
 * Works out where a window first stands on a display, and reads and writes that place as a small
 * JSON file. Loading passes a file through a chain of checks: its kind, its syntax, the range of
 * each number, the smallest size, then the displays. The first check to fail ends it with no
 * place, and the caller can then fit a fresh one. Nothing is kept between calls.
 */
#include "app/WindowPlace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vk::app {

namespace {

// Room for a title bar above the client area and a panel or dock around it.
constexpr int kTitleBar = 40;
constexpr int kMargin = 16;

bool TitleBarOn(const WindowPlace& p, const DisplayArea& d) {
  const int barTop = p.y - kTitleBar;
  // Enough of the bar to grab and drag the window back.
  const int left = std::max(p.x, d.x), right = std::min(p.x + p.width, d.x + d.width);
  // The bar must overlap this display by 64 units across, start no higher than its top, and end at
  // least kMargin above its bottom.
  return right - left >= 64 && barTop >= d.y && p.y <= d.y + d.height - kMargin;
}

}  // namespace

WindowPlace FitWindow(const DisplayArea& usable, int wantedWidth, int wantedHeight, int minWidth,
                      int minHeight) {
  // Height leads and width follows the wanted shape: 540x960 on a usable 1366x768 gives height 712
  // and width 400, placed at 483,48.
  int height = std::min(wantedHeight, usable.height - kTitleBar - kMargin);
  int width = height * wantedWidth / wantedHeight;
  if (width > usable.width - 2 * kMargin) {
    width = usable.width - 2 * kMargin;
    height = width * wantedHeight / wantedWidth;
  }
  // The minimum wins over both shape and fit: a usable height of 600 gives 306x544, raised to
  // 360x640. The max with 0 below then keeps y at the title bar's height.
  width = std::max(width, minWidth);
  height = std::max(height, minHeight);
  WindowPlace place;
  place.width = width;
  place.height = height;
  place.x = usable.x + (usable.width - width) / 2;
  place.y = usable.y + kTitleBar + std::max(0, (usable.height - kTitleBar - height) / 2);
  return place;
}

std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& file,
                                           const std::vector<DisplayArea>& displays, int minWidth,
                                           int minHeight, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // A file that isn't there leaves *why untouched, so a first run can be told from a bad file.
    if (std::filesystem::exists(file, ec)) *why = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) {
    *why = "not a JSON object";
    return std::nullopt;
  }
  WindowPlace place;
  for (auto [name, field] :
       {std::pair{"x", &place.x}, std::pair{"y", &place.y}, std::pair{"width", &place.width},
        std::pair{"height", &place.height}}) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) {
      *why = fmt::format("\"{}\" is missing or not a whole number", name);
      return std::nullopt;
    }
    const auto v = it->get<int64_t>();
    // This also keeps the narrowing to int and the sums in TitleBarOn far from overflow.
    if (v < -100000 || v > 100000) {
      *why = fmt::format("\"{}\" is out of range", name);
      return std::nullopt;
    }
    *field = int(v);
  }
  // Optional, unlike the four numbers: missing or not a boolean, it stays false.
  if (const auto it = j.find("maximized"); it != j.end() && it->is_boolean())
    place.maximized = it->get<bool>();
  if (place.width < minWidth || place.height < minHeight) {
    *why = "smaller than the window may be";
    return std::nullopt;
  }
  const bool fits = std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& d) {
    return place.width <= d.width && place.height <= d.height && TitleBarOn(place, d);
  });
  if (!fits) {
    *why = "not on any display now";
    return std::nullopt;
  }
  return place;
}

bool SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place,
                     std::string* why) {
  const nlohmann::json j = {{"x", place.x},
                            {"y", place.y},
                            {"width", place.width},
                            {"height", place.height},
                            {"maximized", place.maximized}};
  const std::string text = j.dump(2) + "\n";
  // In the same directory as the target, so the rename stays on one file system. A leftover from a
  // killed run is unlinked first, or O_EXCL would refuse it.
  const std::filesystem::path part = file.string() + ".part";
  ::unlink(part.c_str());
  // Never through a link someone planted under our name.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = fmt::format("cannot create {}: {}", part.string(), std::strerror(errno));
    return false;
  }
  const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  // Saved at once, since close may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (!written || std::rename(part.c_str(), file.c_str()) != 0) {
    *why = fmt::format("cannot write {}: {}", file.string(), std::strerror(written ? errno : err));
    ::unlink(part.c_str());
    return false;
  }
  return true;
}

}  // namespace vk::app
