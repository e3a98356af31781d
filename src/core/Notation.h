#pragma once

#include <string>

// How amounts read on screen. The short scale is the game's own and the default; the others are
// the player's choice in the options, stored under their own key.
namespace vk::core {

enum class Notation : int {
  Short = 0,        // K, M, B, T, Qa, Qi, Sx, and past Sx more of Sx ("1000.00Sx")
  Letters = 1,      // the short scale to Sx, then aa, ab, ... az, ba, ... (1e24 is "1.00aa")
  Scientific = 2,   // 1.23e15
  Engineering = 3,  // 123.45e12: the exponent a multiple of three
};
inline constexpr int kNotations = 4;
inline constexpr const char* kNotationKey = "NumberNotation";

// The form every amount on screen takes now: the stored choice, read when the game loads.
Notation CurrentNotation();
// Changes the form at once (and counts the change, so cached labels know to write themselves
// again); storing the choice is the caller's.
void SetCurrentNotation(Notation notation);
// Reads the stored choice; anything but a known form is the short scale.
void LoadNotation();
// Bumped at every change of the form.
int NotationGeneration();
// The translation key of a form's name.
const char* NotationNameKey(Notation notation);

// An amount of 1000 or more (or one that rounds to 1000), in `notation`; what lies below reads
// as whole numbers in every form, which the callers write themselves (the 32-bit path floors,
// the 64-bit one rounds). The short scale's own text is UiController::FormattingNum's; here it
// stops at Sx as that does, without its "1000.00K" before a step.
std::string FormatLarge(double value, Notation notation);

}  // namespace vk::core
