#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/Value.h"

// What the game can hold under its keys and go on playing with: the caps its purchases stop at
// (gear 100 %, 50,000 s of offline time and one last 10 %, a part built to 100 %), and room above
// every balance for what play adds to it, so that no sum the game computes overflows (gems are an
// int a finished part adds to, income is a float multiplied by the boost and the prestige every
// second, money a double written back as 15 digits of text). A value from outside (a save file)
// is checked here before the game ever sees it.
namespace vk::prefs {

// "" when `value` under `key` is one the game can hold; otherwise why not, in one phrase that
// names the key ("\"curGems\" holds 2147483647, more than the game can hold (1000000000)").
// Keys the game does not read with limits pass.
std::string OutOfRange(std::string_view key, const Value& value);

}  // namespace vk::prefs
