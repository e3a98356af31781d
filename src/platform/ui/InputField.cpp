/*
 * Keeps a single line of UTF-8 text that is edited at its end. While the field is focused, Tick
 * hands the frame's input to AppendText, Backspace and EndEdit. Typed text and text set from code
 * both pass through Filtered, which applies the content type and the character limit one code
 * point at a time. ShowText updates the visible text and placeholder before listeners are called.
 * The fields share focusedField_, which lets a click on one take focus from another.
 */
#include "platform/ui/InputField.h"

#include <cstring>

#include "platform/engine/EngineCore.h"
#include "platform/ui/Text.h"

namespace vk::ui {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence starting at s[0]; 0 when it is broken.
size_t SequenceLength(std::string_view s) {
  // Reads s[0], so s must not be empty; Filtered calls this only while bytes remain.
  const auto lead = static_cast<unsigned char>(s[0]);
  size_t n = 0;
  if (lead < 0x80)
    n = 1;
  else if ((lead & 0xE0) == 0xC0)
    n = 2;
  else if ((lead & 0xF0) == 0xE0)
    n = 3;
  else if ((lead & 0xF8) == 0xF0)
    n = 4;
  // A stray continuation byte, or a sequence cut off by the end of the input, counts as broken.
  if (n == 0 || n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if (!IsContinuation(s[i])) return 0;
  return n;
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (const char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Judges one whole code point against the text accepted so far, which is how a minus sign is
// allowed only in first place and a decimal point only once.
bool InputField::Accepts(ContentType type, std::string_view current, std::string_view c) {
  if (c.empty()) return false;
  if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20) return false;  // a single line
  if (type == ContentType::Standard) return true;
  if (c.size() != 1) return false;  // the restricted types are plain ASCII
  const char ch = c[0];
  switch (type) {
    case ContentType::IntegerNumber:
      return IsDigit(ch) || (ch == '-' && current.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(ch)) return true;
      if (ch == '-') return current.empty();
      return ch == '.' && current.find('.') == std::string_view::npos;
    case ContentType::Alphanumeric:
      return IsDigit(ch) || IsAsciiLetter(ch);
    case ContentType::EmailAddress:
      if (IsDigit(ch) || IsAsciiLetter(ch)) return true;
      if (ch == '@') return current.find('@') == std::string_view::npos && !current.empty();
      if (ch == '.') return !current.empty() && current.back() != '.' && current.back() != '@';
      // strchr would also match a zero byte, but control characters were refused at the top.
      return std::strchr("!#$%&'*+-/=?^_`{|}~", ch) != nullptr;
    case ContentType::Standard:
      break;
  }
  return true;
}

std::string InputField::Filtered(std::string current, std::string_view typed) const {
  size_t count = CountCodePoints(current);
  while (!typed.empty()) {
    const size_t n = SequenceLength(typed);
    if (n == 0) {  // a stray byte of broken UTF-8: skip it
      typed.remove_prefix(1);
      continue;
    }
    const std::string_view c = typed.substr(0, n);
    typed.remove_prefix(n);
    // The limit counts code points, not bytes, and refused characters use none of it. Text already
    // at the limit gains nothing but is not shortened.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(contentType, current, c)) continue;
    current.append(c);
    ++count;
  }
  return current;
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  // Starting from empty puts the whole value through the filter: "a1-2" in an IntegerNumber field
  // becomes "12".
  text = Filtered({}, value);
  ShowText();
}

bool InputField::AppendText(std::string_view typed) {
  std::string next = Filtered(text, typed);
  // When every typed character was refused, listeners hear nothing.
  if (next == text) return false;
  text = std::move(next);
  ShowText();
  onValueChanged.Invoke(text);
  return true;
}

bool InputField::Backspace() {
  if (text.empty()) return false;
  // Steps back over continuation bytes to the lead byte, so a whole code point goes: from the
  // bytes 61 C3 A9, end moves from 2 to 1 and 61 remains.
  size_t end = text.size() - 1;
  while (end > 0 && IsContinuation(text[end])) --end;
  text.erase(end);
  ShowText();
  onValueChanged.Invoke(text);
  return true;
}

void InputField::EndEdit() {
  // Focus is dropped before the listeners run, so they already see the field as unfocused.
  focused_ = false;
  onEndEdit.Invoke(text);
}

void InputField::Tick() {
  if (!focused_ || !interactable) return;
  using engine::Key;
  const engine::Input& input = gameObject->GetEngine().input;
  std::string typed = input.TypedText();
  // Without a source of typed text (a bare keyboard), letters and digits come from the keys.
  if (!input.HasTextSource()) {
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
      if (input.GetKeyDown(static_cast<Key>(k)))
        typed.push_back(static_cast<char>('a' + (k - static_cast<int>(Key::A))));
    for (int k = static_cast<int>(Key::Alpha0); k <= static_cast<int>(Key::Alpha9); ++k)
      if (input.GetKeyDown(static_cast<Key>(k)))
        typed.push_back(static_cast<char>('0' + (k - static_cast<int>(Key::Alpha0))));
    if (input.GetKeyDown(Key::Space)) typed.push_back(' ');
  }
  // Typed text goes in before Backspace and Return are handled, so onEndEdit receives characters
  // typed in the same frame.
  if (!typed.empty()) AppendText(typed);
  if (input.GetKeyDown(Key::Backspace)) Backspace();
  if (input.GetKeyDown(Key::Return)) EndEdit();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  focused_ = false;
  // The shared pointer must not outlive the field, since the next click on another field writes
  // through it.
  if (focusedField_ == this) focusedField_ = nullptr;
}

void InputField::OnDestroy() {
  if (focusedField_ == this) focusedField_ = nullptr;
}

void InputField::OnClicked() {
  // One field takes the keyboard at a time: typing never lands in two.
  if (focusedField_ && focusedField_ != this) focusedField_->focused_ = false;
  focusedField_ = this;
  focused_ = true;
}

void InputField::ShowText() {
  if (textComponent) {
    textComponent->richText = false;  // what a player types is never markup
    textComponent->text = text;
  }
  if (placeholder && placeholder->gameObject->ActiveSelf() != text.empty())
    placeholder->gameObject->SetActive(text.empty());
}

}  // namespace vk::ui
