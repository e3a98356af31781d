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

// The file and face of an id, as views of the table's constants.
struct FaceView {
  std::string_view file;
  int faceIndex;
  bool boldCut;
};

FaceView FaceOf(std::string_view fontId, bool bold) {
  const Entry* e = FindEntry(fontId);
  if (!e) e = &kFonts[0];
  if (bold && !e->boldFile.empty()) return {e->boldFile, e->boldFace, true};
  return {e->file, e->face, e->file == e->boldFile};
}

}  // namespace

bool IsKnownFont(std::string_view fontId) {
  return FindEntry(fontId) != nullptr;
}

FontFileFace DefaultFontFile(std::string_view fontId, bool bold) {
  const FaceView face = FaceOf(fontId, bold);
  return {std::filesystem::path(face.file), face.faceIndex, face.boldCut};
}

FontCache::~FontCache() {
  for (auto& [key, opened] : fonts_)
    if (opened.font) TTF_CloseFont(opened.font);
}

size_t FontCache::OpenCount() const {
  return size_t(std::count_if(fonts_.begin(), fonts_.end(),
                              [](const auto& entry) { return entry.second.font != nullptr; }));
}

FontFileFace SpareFontFile(const FontFileFace& failed) {
  if (failed.file == kNotoCjk) return {std::filesystem::path(kDejaVu), 0, false};
  return {std::filesystem::path(kNotoCjk), 0, false};
}

TTF_Font* FontCache::AtSize(Opened& opened, int pixelSize) {
  if (!opened.font || opened.pixelSize == pixelSize) return opened.font;
  // A new size drops the face's glyph cache; texts are laid out and rasterised only when they
  // change, so that is paid on a change, not every frame.
  if (TTF_SetFontSize(opened.font, pixelSize) != 0) {
    log::Error("cannot set a font to {} px: {}", pixelSize, TTF_GetError());
    opened.pixelSize = 0;
    return nullptr;
  }
  opened.pixelSize = pixelSize;
  return opened.font;
}

TTF_Font* FontCache::Get(std::string_view fontId, int pixelSize, bool bold) {
  // Looked up by views of the table's constants, so a frame's text asks without copying a name.
  const FaceView face = FaceOf(fontId, bold);
  const int size = std::max(1, pixelSize);
  if (const auto it = fonts_.find(std::make_tuple(face.file, face.faceIndex, bold));
      it != fonts_.end())
    return AtSize(it->second, size);
  return GetFace(DefaultFontFile(fontId, bold), size, bold);
}

TTF_Font* FontCache::GetFace(const FontFileFace& wanted, int pixelSize, bool bold) {
  FontFileFace face = wanted;
  pixelSize = std::max(1, pixelSize);
  Key key{face.file.string(), face.faceIndex, bold};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return AtSize(it->second, pixelSize);
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.faceIndex);
  if (!font) {
    const std::string why = TTF_GetError();
    face = SpareFontFile(wanted);
    font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.faceIndex);
    if (font) {
      log::Error("cannot open font {} (face {}): {}; drawing with {} instead", wanted.file.string(),
                 wanted.faceIndex, why, face.file.string());
    } else {
      log::Error("cannot open font {} (face {}): {}, nor {}", wanted.file.string(),
                 wanted.faceIndex, why, face.file.string());
    }
  }
  if (font && bold && !face.boldCut) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A failed open is remembered too, so a missing file is reported once, not every frame.
  fonts_.emplace(std::move(key), Opened{font, pixelSize});
  return font;
}

}  // namespace vk::render
