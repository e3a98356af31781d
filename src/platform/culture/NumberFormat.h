#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/CultureInfo.h"

// Number text in the general form the game stores values in, and the strict reader for it.
namespace vk::culture {

// The shortest text of the value rounded half away from zero to 15 significant digits (7 for a
// float): no group separators, trailing zeros dropped, the culture's decimal separator and
// negative sign. Exponent form ("1.5E+100", "1E-06": at least two exponent digits) when the
// decimal exponent after rounding is at least the precision or below -5, so 0.00001 stays
// "0.00001" and 0.000001 is "1E-06". NaN and the infinities
// are "NaN", "Infinity" and "-Infinity" in every culture; negative zero keeps its sign ("-0") so
// that it reads back as itself.
std::string FormatGeneral(double value, const CultureInfo& culture);
std::string FormatGeneral(float value, const CultureInfo& culture);

// The value written under `culture` in the general form, strictly: optional white space around,
// an optional sign, digits with at most one decimal separator (either side may be empty but not
// both), an optional exponent (e or E, optional sign, digits), or "NaN" / "Infinity" with an
// optional sign (any letter case). Group separators are refused, because general text never has
// them and accepting them is what would make text from another culture misread. A value beyond
// the double range gives nullopt, as a corrupt value rather than an infinity that would poison
// arithmetic; one too small for a double reads as zero of its sign.
std::optional<double> ParseNumber(std::string_view text, const CultureInfo& culture);

// Reads text that may have been written under another culture: `preferred` first; otherwise
// every built-in culture is tried and the text is accepted only when all that read it agree on
// the value. With group separators refused the decimal separator alone decides, so number text
// is never ambiguous among the built-in cultures; the agreement rule guards cultures added
// later. `usedCulture`, when given, receives the culture that read it (nullptr on failure).
std::optional<double> ParseNumberAnyCulture(std::string_view text, const CultureInfo& preferred,
                                            const CultureInfo** usedCulture = nullptr);

}  // namespace vk::culture
