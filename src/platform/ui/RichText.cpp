/*
 * Turns marked-up text into a flat list of styled runs in a single pass from left to right. The
 * parser gathers plain characters and closes the run whenever a tag changes the style or a break
 * or sprite comes in. Each possible tag goes to ApplyTag first and, if refused, to DropTag, which
 * swallows what looks like markup and leaves the rest as text. Open levels are kept on stacks, so
 * closing a tag brings back the style around it.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <string>

namespace vk::ui {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips one pair of matching quotes. A lone or mismatched quote stays in the value, and the
// callers' own checks then refuse it.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts "24" and "24px", quoted or not. The whole value must be read, so "24pt" fails, and a
// bare "px" is too short to lose its suffix and fails as well.
std::optional<float> ParsePositiveNumber(std::string_view v) {
  v = Unquote(v);
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  if (v.empty()) return std::nullopt;
  float out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // Written as a negation so that NaN, which from_chars can produce, is refused along with zero
  // and negative numbers.
  if (ec != std::errc() || end != v.data() + v.size() || !(out > 0)) return std::nullopt;
  return out;
}

std::optional<int> ParseIndex(std::string_view v) {
  v = Unquote(v);
  if (v.empty()) return std::nullopt;
  int out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // Zero is a valid index; negative ones are refused because a run uses -1 for "no sprite".
  if (ec != std::errc() || end != v.data() + v.size() || out < 0) return std::nullopt;
  return out;
}

// "<name>", "</name>", "<name=value>" or "<name />": what a person reading the text would take
// for markup, whether or not we understand it. "a < b" or "<3" is not.
bool LooksLikeTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  if (tag.empty() || !std::isalpha(static_cast<unsigned char>(tag.front()))) return false;
  size_t i = 1;
  while (i < tag.size() &&
         (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == '_'))
    ++i;
  // After the name only a value or a closing slash may follow. "b" and "br /" pass, while "b c"
  // does not and stays in the text.
  const std::string_view rest = tag.substr(i);
  return rest.empty() || rest.front() == '=' || rest == "/" || rest == " /";
}

// A colour or size level that could not be read leaves its text in the label's own.
struct Style {
  // The last entry of each list is the level in force. An empty optional is a real level that sets
  // nothing; bold and italic need only a depth.
  std::vector<std::optional<engine::Color>> colors;
  std::vector<std::optional<float>> sizes;
  std::vector<std::string> links;
  int bold = 0;
  int italic = 0;
};

class Parser {
 public:
  std::vector<RichRun> Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\n') {
        Flush();
        RichRun br = Styled();
        br.lineBreak = true;
        out_.push_back(std::move(br));
        ++i;
        continue;
      }
      if (c == '<') {
        const size_t close = text.find('>', i + 1);
        // Another opening bracket before the closing one means this bracket is plain text; the
        // scan moves on and tries the later one by itself.
        const size_t nextOpen = text.find('<', i + 1);
        if (close != std::string_view::npos &&
            (nextOpen == std::string_view::npos || nextOpen > close) &&
            (ApplyTag(text.substr(i + 1, close - i - 1)) ||
             DropTag(text.substr(i + 1, close - i - 1)))) {
          i = close + 1;
          continue;
        }
      }
      pending_.push_back(c);
      ++i;
    }
    Flush();
    // The list is moved out, so a Parser serves one text; ParseRich makes a new one for each call.
    return std::move(out_);
  }

 private:
  // Only the innermost level counts, even when it is empty. Inside red text, a level opened with
  // "#fffff" has no colour of its own and does not inherit red; after its closing tag the text is
  // red again.
  RichRun Styled() const {
    RichRun r;
    if (!style_.colors.empty()) r.color = style_.colors.back();
    if (!style_.sizes.empty()) r.size = style_.sizes.back();
    if (!style_.links.empty()) r.link = style_.links.back();
    r.bold = style_.bold > 0;
    r.italic = style_.italic > 0;
    return r;
  }

  void Flush() {
    // Adjacent tags leave nothing pending, so no empty run is made between them.
    if (pending_.empty()) return;
    RichRun r = Styled();
    r.text = std::move(pending_);
    // A moved-from string has an unspecified value, so it is cleared before the next run starts.
    pending_.clear();
    out_.push_back(std::move(r));
  }

  // Markup we cannot read is never shown. An opening tag with a value we cannot read still opens
  // a level that adds nothing, so that its closing tag ends it and not the level around it.
  bool DropTag(std::string_view tag) {
    if (!LooksLikeTag(tag)) return false;
    const size_t eq = tag.find('=');
    // Without a value there is no level to open. Closing tags that match nothing end here too,
    // since Pop refused them.
    if (eq == std::string_view::npos) return true;
    const std::string name = Lower(tag.substr(0, eq));
    if (name == "color") return Push([&] { style_.colors.push_back(std::nullopt); });
    if (name == "size") return Push([&] { style_.sizes.push_back(std::nullopt); });
    if (name == "link") return Push([&] { style_.links.emplace_back(); });
    return true;
  }

  // Style changes end the run in progress; returns false when the tag is not one we know.
  bool ApplyTag(std::string_view tag) {
    const size_t eq = tag.find('=');
    // When there is no "=", eq is npos and substr takes the whole tag as the name.
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? "" : tag.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;

    if (!hasValue) {
      if (name == "b") return Push([&] { ++style_.bold; });
      if (name == "i") return Push([&] { ++style_.italic; });
      if (name == "/b") return Pop(style_.bold > 0, [&] { --style_.bold; });
      if (name == "/i") return Pop(style_.italic > 0, [&] { --style_.italic; });
      if (name == "/color") return Pop(!style_.colors.empty(), [&] { style_.colors.pop_back(); });
      if (name == "/size") return Pop(!style_.sizes.empty(), [&] { style_.sizes.pop_back(); });
      if (name == "/link") return Pop(!style_.links.empty(), [&] { style_.links.pop_back(); });
      if (name == "br" || name == "br/" || name == "br /") {
        Flush();
        RichRun br = Styled();
        br.lineBreak = true;
        out_.push_back(std::move(br));
        return true;
      }
      return false;
    }
    if (name == "color") {
      const auto color = ParseRichColor(Unquote(value));
      // A colour that cannot be read returns false without touching the stack; DropTag then opens
      // the empty level.
      return color && Push([&] { style_.colors.push_back(*color); });
    }
    if (name == "size") {
      const auto size = ParsePositiveNumber(value);
      return size && Push([&] { style_.sizes.push_back(*size); });
    }
    if (name == "sprite") {
      const auto index = ParseIndex(value);
      // DropTag removes a sprite with a bad index and opens no level, as a sprite encloses no
      // text.
      if (!index) return false;
      Flush();
      RichRun s = Styled();
      s.spriteIndex = *index;
      out_.push_back(std::move(s));
      return true;
    }
    if (name == "link") {
      const std::string_view id = Unquote(value);
      // A quote still present means the quoting was unbalanced. DropTag then opens a level with an
      // empty id, so the closing tag still has a partner.
      if (id.empty() || id.find_first_of("\"'") != std::string_view::npos) return false;
      return Push([&] { style_.links.emplace_back(id); });
    }
    return false;
  }

  template <typename F>
  bool Push(F&& change) {
    // The pending text must be flushed before the change, or it would take on the new style.
    Flush();
    change();
    return true;
  }
  template <typename F>
  bool Pop(bool open, F&& change) {
    // Refusing here keeps the counters from going below zero and the stacks from being popped
    // while empty.
    if (!open) return false;
    Flush();
    change();
    return true;
  }

  Style style_;
  std::string pending_;
  std::vector<RichRun> out_;
};

}  // namespace

std::optional<engine::Color> ParseRichColor(std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') {
    const std::string_view hex = value.substr(1);
    for (const char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    if (hex.size() == 3) {
      // Multiplying by 17 doubles the digit: 8 becomes 136, the same as hex 88, and F becomes 255,
      // which gives 1.0.
      auto channel = [&](size_t i) { return float(HexDigit(hex[i]) * 17) / 255.0f; };
      return engine::Color{channel(0), channel(1), channel(2), 1};
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    engine::Color c;
    // Digits and length were checked above, so the result is not tested. The copy supplies the
    // terminating zero that a string_view does not promise.
    engine::Color::FromHex(std::string(value).c_str(), &c);
    return c;
  }
  struct Named {
    const char* name;
    engine::Color color;
  };
  static constexpr Named kNamed[] = {
      {"red", {1, 0, 0}},
      {"green", {0, 0.5f, 0}},
      {"lime", {0, 1, 0}},
      {"blue", {0, 0, 1}},
      {"white", {1, 1, 1}},
      {"black", {0, 0, 0}},
      {"yellow", {1, 0.92f, 0.016f}},
      {"orange", {1, 0.5f, 0}},
      {"purple", {0.63f, 0.13f, 0.94f}},
      {"grey", {0.5f, 0.5f, 0.5f}},
      {"gray", {0.5f, 0.5f, 0.5f}},
      {"cyan", {0, 1, 1}},
      {"magenta", {1, 0, 1}},
  };
  const std::string lower = Lower(value);
  for (const auto& n : kNamed)
    if (lower == n.name) return n.color;
  return std::nullopt;
}

std::vector<RichRun> ParseRich(std::string_view text) {
  return Parser().Run(text);
}

// Sprite runs carry empty text, so they add nothing here.
std::string StripRich(std::string_view text) {
  std::string out;
  for (const RichRun& r : ParseRich(text)) {
    if (r.lineBreak)
      out.push_back('\n');
    else
      out += r.text;
  }
  return out;
}

}  // namespace vk::ui
