#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vk::localization {

// The two fonts a language needs: `Normal` for plain-text labels, `TextMesh` for rich-text ones.
// They are font ids; the renderer turns an id into a file with FontFile.
struct FontPreset {
  std::string Normal;
  std::string TextMesh;
  bool operator==(const FontPreset&) const = default;
};

inline constexpr std::string_view kLatinFont = "DejaVuSans";
inline constexpr std::string_view kChineseFont = "NotoSansCJK-SC";
inline constexpr std::string_view kJapaneseFont = "NotoSansCJK-JP";
inline constexpr std::string_view kKoreanFont = "NotoSansCJK-KR";

// A face inside a font file (collections hold several faces; plain files have face 0).
struct FontFace {
  std::filesystem::path file;
  int faceIndex = 0;
};

// nullopt for an id we do not ship.
std::optional<FontFace> FontFile(std::string_view fontId);

}  // namespace vk::localization
