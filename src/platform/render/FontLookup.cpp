/*
 * Asks fontconfig for its nearest match to a family and style, then accepts it only if its family,
 * weight and file pass the checks here.
 */
#include "platform/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace vk::render {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The view points into the pattern's own memory, so it must not outlive the pattern; a missing
// value gives an empty view.
std::string_view StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

}  // namespace

std::optional<FoundFont> FindSystemFont(std::string_view family, std::string_view style) {
  if (!FcInit()) return std::nullopt;
  // Copied because fontconfig wants terminated strings, which a view need not be.
  const std::string familyText(family), styleText(style);
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(familyText.c_str()));
  FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
  // Both substitutions have to run before the match, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;
  // A face of another family, or another weight, means the one asked for is not installed.
  if (StringOf(match.get(), FC_FAMILY) != family) return std::nullopt;
  int weight = 0;
  // Any style but "Bold" counts as not bold: "Regular" answered with weight 200 is refused, with
  // 80 accepted.
  const bool bold = style == "Bold";
  if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch &&
      (weight >= FC_WEIGHT_BOLD) != bold)
    return std::nullopt;
  const std::string_view file = StringOf(match.get(), FC_FILE);
  if (file.empty()) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The path is copied out before `match` frees it.
  return FoundFont{std::string(file), index};
}

}  // namespace vk::render
