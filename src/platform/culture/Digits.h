#pragma once

#include <cstdint>
#include <string>

#include "platform/culture/CultureInfo.h"

// Internal to the culture folder: a finite number as a decimal digit string, the common ground
// of general text, standard and custom patterns.
namespace vk::culture {

// value = 0.d1d2d3... * 10^scale; digits has no leading or trailing zeros, "" means zero.
struct Digits {
  bool negative = false;
  std::string digits;
  int scale = 0;
};

// The exact binary value rounded half away from zero to `significant` digits (1..767).
Digits DigitsOf(double value, int significant);
Digits DigitsOf(int64_t value);

// Rounds half away from zero to `fractionDigits` digits after the decimal point.
void RoundToFraction(Digits& number, int fractionDigits);

// The general form of a rounded number for a precision of 15 or 7 (or that of a "Gn" pattern).
std::string GeneralText(const Digits& number, int precision, const CultureInfo& culture);

// "NaN", "Infinity" or "-Infinity"; the same words in every culture.
std::string NonFiniteText(double value);

}  // namespace vk::culture
