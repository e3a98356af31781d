#include "platform/log/Quote.h"

#include <fmt/format.h>

namespace vk::log {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceLength(std::string_view text, size_t i, char32_t* code) {
  const auto c = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  char32_t value = 0;
  if (c >= 0xc2 && c <= 0xdf) {
    length = 2, value = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3, value = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4, value = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xc0) != 0x80) return 0;
    value = value << 6 | (next & 0x3f);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  *code = value;
  return length;
}

}  // namespace

std::string Quote(std::string_view text, size_t limit) {
  std::string out;
  size_t i = 0;
  for (; i < text.size() && i < limit;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else if (c < 0x20 || c == 0x7f) {
        out += fmt::format("\\x{:02x}", c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    char32_t code = 0;
    const size_t length = SequenceLength(text, i, &code);
    if (length == 0) {
      // A stray byte could be read as a control of its own by a terminal that is not in UTF-8.
      out += fmt::format("\\x{:02x}", c);
      ++i;
    } else if (i + length > limit) {
      break;  // never cut a character in two
    } else if (code < 0xa0) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(code));  // the C1 controls
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace vk::log
