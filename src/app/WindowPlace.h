#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk::app {

// Where the window stands on the desktop, in screen coordinates of its client area.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
};

struct DisplayArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The first window on a display: as tall as the usable area allows (title bar and a margin
// left free) up to the game's own size, in its own shape, never below the smallest size the
// layout holds, centred. The shape is that of the wanted size.
WindowPlace FitWindow(const DisplayArea& usable, int wantedWidth, int wantedHeight, int minWidth,
                      int minHeight);

// The place kept by the last run, if the file holds one that still makes sense on these displays
// (a sane size, the title bar on one of them): a hand-edited or stale file is ignored, never
// trusted. *why says what was wrong with a file that exists.
std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& file,
                                           const std::vector<DisplayArea>& displays, int minWidth,
                                           int minHeight, std::string* why);
// Written aside and renamed, so a run killed mid-write leaves the old file or the new one.
bool SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place, std::string* why);

}  // namespace vk::app
