#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace vk::ui {

// One piece of rich text with a single style: a stretch of characters, an inline sprite
// (spriteIndex >= 0, no text) or a line break (lineBreak, no text).
struct RichRun {
  std::string text;
  std::optional<engine::Color> color;
  std::optional<float> size;
  bool bold = false;
  bool italic = false;
  int spriteIndex = -1;
  std::string link;
  bool lineBreak = false;

  bool operator==(const RichRun&) const = default;
};

// Splits marked-up text into styled runs. Understood: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=#RGB>, <color=red> (a few names), <size=N>, <b>, <i>, <br>, "\n", <sprite=N>,
// <link="id"> / <link=id>, and the matching closing tags. Markup that cannot be read (an unknown
// tag, a colour like "#fffff", a closing tag that closes nothing) is dropped, never shown; a
// colour or size that cannot be read leaves its text in the label's own. Angle brackets that do
// not look like markup ("a < b", "<3") are text.
std::vector<RichRun> ParseRich(std::string_view text);

// What a person reads: tags removed, sprites gone, line breaks as "\n".
std::string StripRich(std::string_view text);

// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; nullopt for anything else.
std::optional<engine::Color> ParseRichColor(std::string_view value);

}  // namespace vk::ui
