#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace vk::render {

struct FontFileFace {
  std::filesystem::path file;
  int faceIndex = 0;
  // The file already is the bold cut; otherwise bold is synthesised by SDL_ttf.
  bool boldCut = false;
};

// The fonts the game ships, by id; bold asks for the bold cut where there is one. An unknown or
// empty id falls back to the Latin font, so a label never goes blank over a typo.
FontFileFace DefaultFontFile(std::string_view fontId, bool bold);
bool IsKnownFont(std::string_view fontId);

// Opened fonts by (file, face, pixel size, bold). Owns them; closes them when destroyed.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr (logged once per font) when the file cannot be opened.
  TTF_Font* Get(std::string_view fontId, int pixelSize, bool bold);
  size_t OpenCount() const { return fonts_.size(); }

 private:
  // The file names are the table's own constants, so the key can hold views of them.
  using Key = std::tuple<std::string_view, int, int, bool>;
  std::map<Key, TTF_Font*> fonts_;
};

}  // namespace vk::render
