#include "platform/render/FontTable.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/render/FontLookup.h"

namespace vk::render {

namespace {

// Where Debian puts the families we ship for: what we open when the font configuration cannot be
// asked or does not know them.
constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::string_view kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::string_view kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The collection's own bold cut, faces in the same order: a synthesised bold smears CJK strokes.
constexpr std::string_view kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

struct Wanted {
  std::string_view id;
  std::string_view family;
  std::string_view fallbackFile;
  int fallbackFace;
  std::string_view fallbackBoldFile;  // empty: synthesised bold
  bool boldOnly = false;              // the id names the bold cut itself
};

constexpr std::array<Wanted, 5> kWanted{{
    {"DejaVuSans", "DejaVu Sans", kDejaVu, 0, kDejaVuBold},
    {"DejaVuSans-Bold", "DejaVu Sans", kDejaVuBold, 0, kDejaVuBold, true},
    {"NotoSansCJK-JP", "Noto Sans CJK JP", kNotoCjk, 0, kNotoCjkBold},
    {"NotoSansCJK-KR", "Noto Sans CJK KR", kNotoCjk, 1, kNotoCjkBold},
    {"NotoSansCJK-SC", "Noto Sans CJK SC", kNotoCjk, 2, kNotoCjkBold},
}};

struct Entry {
  std::string_view id;
  std::string file;
  int face = 0;
  std::string boldFile;  // empty: synthesised bold
  int boldFace = 0;
};

FoundFont Find(const Wanted& w, std::string_view style, std::string_view fallbackFile) {
  if (auto found = FindSystemFont(w.family, style)) return *found;
  return {std::string(fallbackFile), w.fallbackFace};
}

// Asked of the font configuration once, at the first text; the answers are kept for the run.
const std::array<Entry, kWanted.size()>& Fonts() {
  static const std::array<Entry, kWanted.size()> fonts = [] {
    std::array<Entry, kWanted.size()> out;
    for (size_t i = 0; i < kWanted.size(); ++i) {
      const Wanted& w = kWanted[i];
      const FoundFont bold = Find(w, "Bold", w.fallbackBoldFile);
      const FoundFont regular = w.boldOnly ? bold : Find(w, "Regular", w.fallbackFile);
      out[i] = {w.id, regular.file, regular.faceIndex,
                w.fallbackBoldFile.empty() ? std::string() : bold.file, bold.faceIndex};
      log::Info("fonts: {} from {} (face {})", w.id, regular.file, regular.faceIndex);
    }
    return out;
  }();
  return fonts;
}

const Entry* FindEntry(std::string_view id) {
  const auto& fonts = Fonts();
  const auto it =
      std::find_if(fonts.begin(), fonts.end(), [&](const Entry& e) { return e.id == id; });
  return it == fonts.end() ? nullptr : &*it;
}

// The file and face of an id, as views of the table's constants.
struct FaceView {
  std::string_view file;
  int faceIndex;
  bool boldCut;
};

FaceView FaceOf(std::string_view fontId, bool bold) {
  const Entry* e = FindEntry(fontId);
  if (!e) e = &Fonts()[0];
  if (bold && !e->boldFile.empty()) return {e->boldFile, e->boldFace, true};
  return {e->file, e->face, e->file == e->boldFile};
}

}  // namespace

bool IsKnownFont(std::string_view fontId) {
  return std::any_of(kWanted.begin(), kWanted.end(),
                     [&](const Wanted& w) { return w.id == fontId; });
}

FontFileFace DefaultFontFile(std::string_view fontId, bool bold) {
  const FaceView face = FaceOf(fontId, bold);
  return {std::filesystem::path(face.file), face.faceIndex, face.boldCut};
}

bool CanOpenFonts(std::string* why) {
  const FontFileFace latin = DefaultFontFile("DejaVuSans", false);
  const FontFileFace spare = SpareFontFile(latin);
  for (const FontFileFace& face : {latin, spare})
    if (TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 16, face.faceIndex)) {
      TTF_CloseFont(font);
      return true;
    }
  *why = fmt::format("no font can be opened (tried {} and {}: {}); install fonts-dejavu-core",
                     latin.file.string(), spare.file.string(), TTF_GetError());
  return false;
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
  const Entry& latin = Fonts()[0];
  const Entry& cjk = Fonts()[2];
  if (failed.file == cjk.file) return {std::filesystem::path(latin.file), latin.face, false};
  return {std::filesystem::path(cjk.file), cjk.face, false};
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
