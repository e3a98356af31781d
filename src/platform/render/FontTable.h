#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/ViewTupleLess.h"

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
// What to open when a font file cannot be: the other shipped family (the CJK collection covers
// Latin and Cyrillic too; DejaVu at least draws those), so a missing package costs the look, not
// the texts.
FontFileFace SpareFontFile(const FontFileFace& failed);
// Whether the Latin font, or failing it its spare, opens (after TTF_Init). Without either every
// label would be blank; *why names the files tried.
bool CanOpenFonts(std::string* why);

// Opened fonts by (file, face, bold), one each whatever the pixel size: every SDL_ttf font
// carries its own FreeType face and shaping tables, which for a face of the CJK collection is
// 2.4 MB, and a screen asks for a dozen sizes. Owns them; closes them when destroyed.
//
// What Get returns is set to the pixel size asked for, until the next Get of the same face at
// another size: ask again before each use rather than keeping the pointer for later.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr (logged once per font) when the file cannot be opened.
  TTF_Font* Get(std::string_view fontId, int pixelSize, bool bold);
  // The same for a face given by file; a file that will not open is replaced by its spare.
  TTF_Font* GetFace(const FontFileFace& face, int pixelSize, bool bold);
  size_t OpenCount() const;

 private:
  struct Opened {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  // Transparent, so a lookup by a view of a file name allocates nothing.
  using Key = std::tuple<std::string, int, bool>;
  static TTF_Font* AtSize(Opened& opened, int pixelSize);
  std::map<Key, Opened, ViewTupleLess> fonts_;
};

}  // namespace vk::render
