/*
 * Keeps one text label showing the translation of its key, placed into an optional surrounding
 * format. The first frame finds the label on the same object, prepares the format, subscribes to
 * language changes, sets the font and writes the text. After that each language change runs only
 * the translation step, which relies on the label and format prepared earlier. Destruction ends
 * the subscription.
 */
#include "localization/TranslateMe.h"

#include "localization/LocalizationController.h"
#include "platform/culture/Culture.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace vk::localization {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
  // must not be empty: it would match at every position and the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Takes 1 to 7 digits, as the formatter reads them, and stops at the first non-digit.
bool TakeNumber(std::string_view& text, long& value) {
  size_t n = 0;
  value = 0;
  while (n < text.size() && IsDigit(text[n])) {
    // An eighth digit fails the whole number, which also keeps the value at 9999999 or less.
    if (n == 7) return false;
    value = value * 10 + (text[n++] - '0');
  }
  text.remove_prefix(n);
  return n > 0;
}

void SkipSpaces(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

// index[,alignment][:format] with index 0, as culture::Format accepts it for one text argument.
bool IsValidItem(std::string_view inner) {
  long value = 0;
  // Translate passes a single argument, so 0 is the only index that has a value.
  if (!TakeNumber(inner, value) || value != 0) return false;
  SkipSpaces(inner);
  if (inner.starts_with(',')) {
    inner.remove_prefix(1);
    SkipSpaces(inner);
    if (inner.starts_with('-')) inner.remove_prefix(1);
    // "0,-20" passes, while "0,1001" and "0," do not.
    if (!TakeNumber(inner, value) || value > 1000) return false;
    SkipSpaces(inner);
  }
  if (inner.empty()) return true;
  return inner.front() == ':' && inner.find('{') == std::string_view::npos;
}

}  // namespace

// Doubled braces are literals and are skipped as pairs; a single one must open a valid item. In
// "{{{0}}}" the first two form a pair, "{0}" is the item and the last two form a pair, so it
// passes.
bool TranslateMe::IsValidFormat(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '{' && c != '}') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == c) {
      ++i;
      continue;
    }
    if (c == '}') return false;
    const size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) return false;
    if (!IsValidItem(pattern.substr(i + 1, close - i - 1))) return false;
    i = close;
  }
  return true;
}

ui::Text* TranslateMe::FindLabel() const {
  for (const auto& component : gameObject->Components()) {
    auto* text = dynamic_cast<ui::Text*>(component.get());
    // The rich-text flag must match too, so a label of the other kind is passed over.
    if (text && !text->IsDestroyed() && text->richText == _tmproLabel) return text;
  }
  return nullptr;
}

void TranslateMe::OnFirstFrame() {
  (_tmproLabel ? _tmLabel : _myLabel) = FindLabel();
  if (!Label())
    log::Warn("localization: \"{}\" (key \"{}\") has no {} label", gameObject->name, _key,
              _tmproLabel ? "rich-text" : "plain-text");

  // Turns a backslash and n typed as two characters into a line break tag; it has to happen before
  // the first Translate.
  ReplaceAll(_format, "\\n", "<br>");
  ReplaceAll(_format, "/n", "<br>");

  translateToken_ = LocalizationController::OnLanguageChanged.Add([this] { Translate(); });
  subscribed_ = true;

  if (_changeFont && Label()) {
    const FontPreset preset = LocalizationController::GetFont();
    if (_tmproLabel) {
      _tmLabel->font = preset.TextMesh;
    } else {
      _myLabel->font = preset.Normal;
      _myLabel->lineSpacing = LocalizationController::GetLineSpacing();
    }
  }
  Translate();
}

void TranslateMe::Translate() {
  ui::Text* label = Label();
  if (!label) return;
  std::string translation = LocalizationController::GetTranslate(_key);
  if (IsValidFormat(_format)) {
    label->SetText(culture::Format(_format, {translation}));
    return;
  }
  if (!reportedFormat_) {
    reportedFormat_ = true;
    log::Warn("localization: \"{}\" has a malformed format \"{}\"; showing the text of \"{}\"",
              gameObject->name, _format, _key);
  }
  label->SetText(std::move(translation));
}

void TranslateMe::OnDestroy() {
  // Without a first frame there is no token to remove.
  if (subscribed_) LocalizationController::OnLanguageChanged.Remove(translateToken_);
  subscribed_ = false;
}

}  // namespace vk::localization
