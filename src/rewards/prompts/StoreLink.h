#pragma once

#include <string>
#include <string_view>

namespace vk::rewards {

// The game's store page, as the build names it ("page" in assets/Settings/store.json): an https
// address, or nothing. Without one the game has nothing to share or rate, so the share button
// and both prompts stay away.
//
// What is read as the page: "https://", a host of letters, digits, dots and dashes (a port may
// follow), then a path, query and fragment of the characters an address may carry as they are
// (escapes as "%" and two hex digits). Anything else (another scheme, a user part, spaces,
// control characters, a broken escape, over 2,000 characters, not a string) is refused with one
// log line and read as no page, as is a missing or unreadable file.
bool IsStorePage(std::string_view url);
std::string ParseStorePage(std::string_view json);
std::string LoadStorePage();

}  // namespace vk::rewards
