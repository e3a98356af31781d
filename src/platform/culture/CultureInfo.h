#pragma once

#include <span>
#include <string_view>

// The number and date conventions of a device culture, as far as the game's stored text needs
// them. Every built-in culture lives for the whole run, so pointers and references to them stay
// valid; the fields are views on static text.
namespace vk::culture {

struct CultureInfo {
  std::string_view name;  // "" is the invariant culture
  std::string_view decimalSeparator;
  std::string_view groupSeparator;
  std::string_view negativeSign;
  // Patterns in the usual custom date letters: yyyy (any run of y is the four-digit year),
  // M/MM, d/dd, H/HH (24 h), h/hh (12 h), m/mm, s/ss (the doubled letter pads to two digits),
  // tt (the AM/PM designator); anything else is literal text.
  std::string_view shortDatePattern;
  std::string_view longTimePattern;
  std::string_view amDesignator;
  std::string_view pmDesignator;
};

const CultureInfo& Invariant();

// Every built-in culture, invariant first; the order is the one the any-culture readers try.
std::span<const CultureInfo> All();

// Case-insensitive; "de-DE", "de_DE", "de_DE.UTF-8", "de_DE@euro" and the bare language "de"
// (its main culture) all find de-DE. "" finds the invariant culture. Unknown names give nullptr.
const CultureInfo* Find(std::string_view name);

// The culture the game formats with when none is given. Starts as the invariant culture so that
// nothing depends on the machine until the app decides; SetCurrent keeps a reference, so pass a
// built-in culture or one that outlives its use.
const CultureInfo& Current();
void SetCurrent(const CultureInfo& culture);

// The culture a C program would use for numbers: the first non-empty of LC_ALL, LC_NUMERIC, LANG.
// Number text is what must round-trip, so LC_TIME is not consulted separately: one culture drives
// both numbers and dates. Unset, "C" and "POSIX" (with or without an encoding) give the invariant
// culture. A known language with an unknown region ("de_AT") gives that language's main culture;
// anything else gives en-US, the most common device default, with one info line in the log.
const CultureInfo& FromEnvironment();

}  // namespace vk::culture
