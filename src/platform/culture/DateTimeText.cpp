/*
 * Writes and reads moments as text by walking a culture's pattern. FullPattern splits the date and
 * time patterns into pieces with one space between them; FormatDateTime prints the pieces in
 * order, and ParseDateTime consumes the same pieces from the front of the text. Parsing gives up
 * at the first piece that does not fit, and whether the moment exists is checked only once all
 * fields are known.
 */
#include <vector>

#include <fmt/format.h>

#include "platform/culture/AnyCulture.h"
#include "platform/culture/DateTime.h"

namespace vk::culture {
namespace {

// One piece of a date or time pattern: a field letter with its repeat count, or literal text.
struct Piece {
  char field = 0;  // 0 for literal text
  int count = 0;
  // A view into the pattern, so a piece must not outlive the pattern's text.
  std::string_view literal;
};

bool IsFieldLetter(char c) {
  return std::string_view("yMdHhmst").find(c) != std::string_view::npos;
}

// A run of one letter becomes one field, and everything up to the next field letter one literal:
// "yyyy. M. d." gives yyyy, ". ", M, ". ", d and ".".
std::vector<Piece> Pieces(std::string_view pattern) {
  std::vector<Piece> pieces;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    size_t end = i + 1;
    if (IsFieldLetter(c)) {
      while (end < pattern.size() && pattern[end] == c) ++end;
      pieces.push_back({c, static_cast<int>(end - i), {}});
    } else {
      while (end < pattern.size() && !IsFieldLetter(pattern[end])) ++end;
      pieces.push_back({0, 0, pattern.substr(i, end - i)});
    }
    i = end;
  }
  return pieces;
}

std::vector<Piece> FullPattern(const CultureInfo& culture) {
  std::vector<Piece> pieces = Pieces(culture.shortDatePattern);
  pieces.push_back({0, 0, " "});
  for (const Piece& p : Pieces(culture.longTimePattern)) pieces.push_back(p);
  return pieces;
}

// Midnight and noon both show as 12, and 13 becomes 1.
int Hour12(int hour) {
  return hour % 12 == 0 ? 12 : hour % 12;
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exactly `minDigits`, or up to `maxDigits` when more digits follow.
bool TakeField(std::string_view& text, size_t minDigits, size_t maxDigits, int& value) {
  // With a maximum of 2, "123" yields 12 and leaves "3" for the next piece to deal with. Callers
  // ask for four digits at most, so value cannot overflow.
  size_t n = 0;
  value = 0;
  while (n < maxDigits && n < text.size() && IsDigit(text[n]))
    value = value * 10 + (text[n++] - '0');
  if (n < minDigits) return false;
  text.remove_prefix(n);
  return true;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Consumes the word only on a full match, so a failed try for one designator leaves the text in
// place for the other. An empty word is refused because it would match anywhere.
bool TakeWord(std::string_view& text, std::string_view word) {
  if (word.empty() || text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(word[i])) return false;
  }
  text.remove_prefix(word.size());
  return true;
}

}  // namespace

std::string FormatDateTime(const DateTime& t, const CultureInfo& culture) {
  std::string out;
  for (const Piece& p : FullPattern(culture)) {
    // A minimum width, not a limit: month 12 under a single M still prints both digits.
    const int width = p.count >= 2 ? 2 : 1;
    switch (p.field) {
      case 0:
        out += p.literal;
        break;
      case 'y':
        out += fmt::format("{:04}", t.year);
        break;
      case 'M':
        out += fmt::format("{:0{}}", t.month, width);
        break;
      case 'd':
        out += fmt::format("{:0{}}", t.day, width);
        break;
      case 'H':
        out += fmt::format("{:0{}}", t.hour, width);
        break;
      case 'h':
        out += fmt::format("{:0{}}", Hour12(t.hour), width);
        break;
      case 'm':
        out += fmt::format("{:02}", t.minute);
        break;
      case 's':
        out += fmt::format("{:02}", t.second);
        break;
      case 't':
        out += t.hour < 12 ? culture.amDesignator : culture.pmDesignator;
        break;
      default:
        break;
    }
  }
  return out;
}

std::optional<DateTime> ParseDateTime(std::string_view text, const CultureInfo& culture) {
  text = Trimmed(text);
  DateTime t;
  // Kept apart until all pieces are read, because the designator may come before the hour (ko-KR)
  // or after it (en-US). It stays -1 when the pattern has no 12-hour field.
  int hour12 = -1;
  bool pm = false;
  for (const Piece& p : FullPattern(culture)) {
    const size_t minDigits = p.count >= 2 ? 2 : 1;
    bool ok = true;
    switch (p.field) {
      case 0:
        ok = text.starts_with(p.literal);
        if (ok) text.remove_prefix(p.literal.size());
        break;
      case 'y':
        ok = TakeField(text, 4, 4, t.year);
        break;
      case 'M':
        ok = TakeField(text, minDigits, 2, t.month);
        break;
      case 'd':
        ok = TakeField(text, minDigits, 2, t.day);
        break;
      case 'H':
        ok = TakeField(text, minDigits, 2, t.hour);
        break;
      case 'h':
        ok = TakeField(text, minDigits, 2, hour12) && hour12 >= 1 && hour12 <= 12;
        break;
      case 'm':
        ok = TakeField(text, 2, 2, t.minute);
        break;
      case 's':
        ok = TakeField(text, 2, 2, t.second);
        break;
      case 't':
        if (TakeWord(text, culture.amDesignator)) break;
        ok = TakeWord(text, culture.pmDesignator);
        pm = true;
        break;
      default:
        break;
    }
    if (!ok) return std::nullopt;
  }
  // Leftover text fails the read, so a 24-hour pattern does not take "01:05:07 PM" by dropping the
  // designator.
  if (!text.empty()) return std::nullopt;
  // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
  if (hour12 >= 0) t.hour = hour12 % 12 + (pm ? 12 : 0);
  // The pieces limit little more than digit counts; February 30 or hour 24 is caught here.
  if (!IsValid(t)) return std::nullopt;
  return t;
}

std::optional<DateTime> ParseDateTimeAnyCulture(std::string_view text, const CultureInfo& preferred,
                                                const CultureInfo** usedCulture) {
  // Cultures agree when all fields are equal, so "05/05/2026 10:00:00" is read even if the
  // preferred culture cannot: month first and day first give the same moment.
  return detail::ReadUnderAnyCulture<DateTime>(
      text, preferred, usedCulture,
      [](std::string_view t, const CultureInfo& c) { return ParseDateTime(t, c); },
      [](const DateTime& a, const DateTime& b) { return a == b; });
}

}  // namespace vk::culture
