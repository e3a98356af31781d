#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk::render {

struct FoundFont {
  std::string file;
  int faceIndex = 0;
};

// The file and face the desktop's font configuration gives for a family and style, as any other
// program on the machine would find it. Nothing when it knows no face of that family: fontconfig
// answers every question with its nearest match, and a stranger's font is not the one we ship for.
std::optional<FoundFont> FindSystemFont(std::string_view family, std::string_view style);

}  // namespace vk::render
