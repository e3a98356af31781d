/*
 * Expands the numbered items of a pattern and copies the rest of it through. Format scans once
 * from left to right, cuts each item off at the next closing brace and hands its inside to
 * FormatItem, which reads index, alignment and format in that order, gets the value's text from
 * FormatValue and pads it. Output is appended only after all of that has worked, so a failed item
 * can be written back as it stood.
 */
#include "platform/culture/CompositeFormat.h"

#include "platform/log/Log.h"

namespace vk::culture {
namespace {

// Wider padding than this is a typo in a pattern, not a layout.
constexpr long kMaxAlignment = 1000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads at most seven digits, so value cannot overflow. Fails without a digit, and also when an
// eighth follows, rather than splitting a long number.
bool TakeNumber(std::string_view& text, long& value) {
  size_t n = 0;
  value = 0;
  while (n < text.size() && IsDigit(text[n]) && n < 7) value = value * 10 + (text[n++] - '0');
  text.remove_prefix(n);
  return n > 0 && (text.empty() || !IsDigit(text.front()));
}

void SkipSpaces(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

// Counts the bytes that do not continue a UTF-8 sequence, so that padding goes by code points:
// "오전" is six bytes but counts as 2.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// `inner` is an item without its braces: index[,alignment][:format].
bool FormatItem(std::string_view inner, std::initializer_list<Arg> args, const CultureInfo& culture,
                std::string& out) {
  long index = 0;
  if (!TakeNumber(inner, index) || index >= static_cast<long>(args.size())) return false;
  SkipSpaces(inner);
  long alignment = 0;
  if (inner.starts_with(',')) {
    inner.remove_prefix(1);
    SkipSpaces(inner);
    const bool left = inner.starts_with('-');
    if (left) inner.remove_prefix(1);
    if (!TakeNumber(inner, alignment) || alignment > kMaxAlignment) return false;
    if (left) alignment = -alignment;
    SkipSpaces(inner);
  }
  std::string_view format;
  if (inner.starts_with(':')) {
    format = inner.substr(1);
  } else if (!inner.empty()) {
    return false;
  }
  // The item was cut at the first closing brace, so an opening one in here points to an item left
  // unclosed before it, as in "{0:0.0 {1}".
  if (format.find('{') != std::string_view::npos) return false;

  std::string text;
  if (!FormatValue(*(args.begin() + index), format, culture, text)) return false;
  // 42 with alignment 5 gets three spaces in front, with -5 three behind; text that is already
  // wider is not cut.
  const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
  const size_t length = CodePoints(text);
  const std::string padding(width > length ? width - length : 0, ' ');
  out += alignment < 0 ? text + padding : padding + text;
  return true;
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<Arg> args,
                   const CultureInfo& culture) {
  std::string out;
  // Most texts ("{0}K", "{0} / sec") fit a short string, which needs no heap at all; room is
  // made ahead only for a pattern that would outgrow it anyway.
  if (pattern.size() > 15) out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
    // Pairs are tested before items, so "{{{0}" gives a literal brace and then item 0.
    if ((c == '{' || c == '}') && doubled) {
      out += c;
      ++i;
      continue;
    }
    if (c == '}') {
      log::Warn("culture: unmatched '}}' at {} in \"{}\"", i, pattern);
      out += c;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) {
      log::Warn("culture: unclosed '{{' at {} in \"{}\"", i, pattern);
      out.append(pattern.substr(i));
      break;
    }
    const std::string_view item = pattern.substr(i, close - i + 1);
    if (!FormatItem(item.substr(1, item.size() - 2), args, culture, out)) {
      log::Warn("culture: cannot format item {} of \"{}\" with {} argument(s)", item, pattern,
                args.size());
      out += item;
    }
    i = close;
  }
  return out;
}

}  // namespace vk::culture
