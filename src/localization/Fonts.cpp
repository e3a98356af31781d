#include "localization/Fonts.h"

namespace vk::localization {

namespace {
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// One collection holds every CJK face; the order is that of the file (fc-query: JP, KR, SC, TC,
// HK).
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}  // namespace

std::optional<FontFace> FontFile(std::string_view fontId) {
  if (fontId == kLatinFont) return FontFace{kDejaVuSans, 0};
  if (fontId == kJapaneseFont) return FontFace{kNotoCjk, 0};
  if (fontId == kKoreanFont) return FontFace{kNotoCjk, 1};
  if (fontId == kChineseFont) return FontFace{kNotoCjk, 2};
  return std::nullopt;
}

}  // namespace vk::localization
