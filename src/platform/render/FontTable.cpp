#include "platform/render/FontTable.h"

#include <algorithm>
#include <array>

#include "platform/log/Log.h"

namespace vk::render {

namespace {

struct Entry {
  std::string_view id;
  std::string_view file;
  int face;
  std::string_view boldFile;  // empty: synthesised bold
  int boldFace = 0;
};

constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::string_view kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::string_view kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The collection's own bold cut, faces in the same order: a synthesised bold smears CJK strokes.
constexpr std::string_view kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

constexpr std::array<Entry, 5> kFonts{{
    {"DejaVuSans", kDejaVu, 0, kDejaVuBold},
    {"DejaVuSans-Bold", kDejaVuBold, 0, kDejaVuBold},
    {"NotoSansCJK-JP", kNotoCjk, 0, kNotoCjkBold, 0},
    {"NotoSansCJK-KR", kNotoCjk, 1, kNotoCjkBold, 1},
    {"NotoSansCJK-SC", kNotoCjk, 2, kNotoCjkBold, 2},
}};

const Entry* FindEntry(std::string_view id) {
  const auto it =
      std::find_if(kFonts.begin(), kFonts.end(), [&](const Entry& e) { return e.id == id; });
  return it == kFonts.end() ? nullptr : &*it;
}

}  // namespace

bool IsKnownFont(std::string_view fontId) {
  return FindEntry(fontId) != nullptr;
}

FontFileFace DefaultFontFile(std::string_view fontId, bool bold) {
  const Entry* e = FindEntry(fontId);
  if (!e) e = &kFonts[0];
  if (bold && !e->boldFile.empty())
    return {std::filesystem::path(e->boldFile), e->boldFace, true};
  return {std::filesystem::path(e->file), e->face, e->file == e->boldFile};
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* FontCache::Get(std::string_view fontId, int pixelSize, bool bold) {
  const FontFileFace face = DefaultFontFile(fontId, bold);
  pixelSize = std::max(1, pixelSize);
  const Key key{face.file.string(), face.faceIndex, pixelSize, bold};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.faceIndex);
  if (!font) {
    log::Error("cannot open font {} (face {}): {}", face.file.string(), face.faceIndex,
               TTF_GetError());
  } else if (bold && !face.boldCut) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A failed open is remembered too, so a missing file is reported once, not every frame.
  fonts_.emplace(key, font);
  return font;
}

}  // namespace vk::render
