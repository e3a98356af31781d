#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vk::log {

// Outside text (a script line, a key from a damaged file, a notification) made safe to print in
// one line of a message: at most `limit` bytes of it, then "..."; control characters and DEL
// written as escapes (\n, \t, \x1b), so no text can move the cursor, clear a
// terminal or forge a line of its own. Other bytes pass as they are, well-formed UTF-8 included;
// stray bytes and the C1 controls are escaped too (\x9b, \u009b).
std::string Quote(std::string_view text, size_t limit = 80);

}  // namespace vk::log
