#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RichText.h"

namespace vk::render {

namespace {

constexpr std::string_view kCjkFallbackFont = "NotoSansCJK-SC";

// Yields the same kind of runs as rich text, with a break run for each newline: "a\n\nb" becomes
// "a", break, an empty run, break, "b". The builder ignores the empty run, and the second break
// ends a blank line.
std::vector<ui::RichRun> PlainRuns(const std::string& text) {
  std::vector<ui::RichRun> runs;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    ui::RichRun line;
    line.text = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    runs.push_back(std::move(line));
    if (nl == std::string::npos) break;
    ui::RichRun br;
    br.lineBreak = true;
    runs.push_back(std::move(br));
    start = nl + 1;
  }
  return runs;
}

// The code point starting at text[i] and its length in bytes; a broken sequence reads as one
// byte of U+FFFD, so bad text still lays out.
std::pair<char32_t, size_t> DecodeUtf8(const std::string& text, size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  // Continuation bytes, 0x80 to 0xBF, get 0 because they cannot start a character.
  const size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return {0xFFFD, 1};
  // The shift leaves the lead byte's payload bits. For E4 B8 AD the length is 3 and the mask 0x0F,
  // which gives 4; two rounds of six bits then make U+4E2D.
  char32_t cp = b0 & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return {cp, length};
}

// Ideographs, kana, hangul and full-width forms: scripts written without spaces, where a line
// may break between any two characters.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Words keep their trailing spaces so that a wrapped line does not start with a blank; each
// CJK character is a word of its own.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  bool inSpaces = false;
  for (size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeUtf8(text, i);
    // A space never starts a word, it joins the one before: "ab  cd" gives "ab  " and "cd". Joined
    // again, the words equal the input.
    const bool breakBefore = cp != ' ' && (inSpaces || (IsCjk(cp) && !current.empty()));
    if (breakBefore) {
      words.push_back(std::move(current));
      current.clear();
    }
    inSpaces = cp == ' ';
    current.append(text, i, length);
    i += length;
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// Text in any language may land in a label whose font lacks its script (a name typed in the
// code, a language switched at run time), so characters the label's font cannot show are
// drawn from the CJK face instead of as empty boxes.
struct Segment {
  std::string text;
  std::string fontId;
};

std::vector<Segment> SplitByFont(const std::string& text, const std::string& fontId,
                                 TTF_Font* font) {
  const bool cjkFont = fontId.rfind("NotoSansCJK", 0) == 0;
  std::vector<Segment> segments;
  for (size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeUtf8(text, i);
    // Needs a loaded font to ask for the glyph; without one the text stays in the label's own
    // font.
    const bool fallback =
        !cjkFont && IsCjk(cp) && font && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
    const std::string_view wanted = fallback ? kCjkFallbackFont : std::string_view(fontId);
    // A new segment starts only when the face changes, so neighbouring characters from one face
    // are measured and drawn together.
    if (segments.empty() || segments.back().fontId != wanted)
      segments.push_back({{}, std::string(wanted)});
    segments.back().text.append(text, i, length);
    i += length;
  }
  return segments;
}

// A missing font, an empty string or a failed measurement counts as zero width.
float Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return float(w);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Builder {
 public:
  Builder(FontCache& fonts, const ui::Text& text, float scale, float wrapWidth)
      : fonts_(fonts), text_(text), scale_(scale), wrapWidth_(wrapWidth) {
    baseSize_ = PixelSize(text.fontSize);
    // There is an open line from the start, so the other methods can use lines_.back() without a
    // check.
    lines_.emplace_back();
  }

  void AddRun(const ui::RichRun& run) {
    if (run.lineBreak) {
      EndLine();
      return;
    }
    if (run.spriteIndex < 0 && run.text.empty()) return;
    TextPiece style;
    style.fontId = text_.font;
    style.pixelSize = run.size ? PixelSize(*run.size) : baseSize_;
    style.bold = run.bold || text_.fontStyle == ui::FontStyle::Bold;
    engine::Color c = run.color.value_or(text_.color);
    c.a *= run.color ? text_.color.a : 1.0f;
    style.color = ToSdlColor(c);
    style.ownAlpha = run.color ? run.color->a : 1.0f;
    TTF_Font* font = fonts_.Get(style.fontId, style.pixelSize, style.bold);
    if (run.spriteIndex >= 0) {
      AddSprite(style, font, run.spriteIndex);
      return;
    }
    for (const Segment& segment : SplitByFont(run.text, style.fontId, font)) {
      TextPiece segmentStyle = style;
      segmentStyle.fontId = segment.fontId;
      TTF_Font* segmentFont = segment.fontId == style.fontId
                                  ? font
                                  : fonts_.Get(segment.fontId, style.pixelSize, style.bold);
      for (const std::string& word : SplitWords(segment.text))
        AddWord(segmentStyle, segmentFont, word);
    }
  }

  TextLayout Finish() {
    EndLine();
    // EndLine opens a fresh line after the one it closes, and here that extra line is dropped.
    // Empty text therefore still yields one line with a height.
    lines_.pop_back();
    TextLayout out;
    for (TextLine& line : lines_) {
      out.width = std::max(out.width, line.width);
      out.height += line.height;
    }
    out.lines = std::move(lines_);
    return out;
  }

 private:
  int PixelSize(float referenceSize) const {
    // At least one pixel, so a tiny scale does not ask for a font of size zero.
    return std::max(1, int(std::lround(referenceSize * scale_)));
  }

  // Sprites wrap like a word and never merge with text, so the renderer can find them again.
  void AddSprite(const TextPiece& style, TTF_Font* font, int index) {
    const float side = font ? float(TTF_FontHeight(font)) : float(style.pixelSize);
    // A negative wrapWidth turns wrapping off. The first piece of a line is placed even if it is
    // too wide, since moving it down would only leave a blank line. The half pixel absorbs
    // rounding.
    if (wrapWidth_ >= 0 && !lines_.back().pieces.empty() &&
        lines_.back().width + side > wrapWidth_ + 0.5f)
      EndLine();
    // Taken after the possible EndLine, which may reallocate lines_ and leave older references
    // dangling.
    TextLine& line = lines_.back();
    TextPiece piece = style;
    piece.spriteIndex = index;
    piece.x = line.pieces.empty() ? 0 : line.pieces.back().x + line.pieces.back().width;
    piece.width = piece.height = side;
    line.width = piece.x + side;
    line.pieces.push_back(std::move(piece));
  }

  void AddWord(const TextPiece& style, TTF_Font* font, const std::string& word) {
    TextLine& line = lines_.back();
    const float wordWidth = Measure(font, TrimRight(word));
    if (wrapWidth_ >= 0 && !line.pieces.empty() && line.width + wordWidth > wrapWidth_ + 0.5f) {
      EndLine();
    }
    TextLine& target = lines_.back();
    const bool sameStyle = !target.pieces.empty() && target.pieces.back().spriteIndex < 0 &&
                           target.pieces.back().fontId == style.fontId &&
                           target.pieces.back().pixelSize == style.pixelSize &&
                           target.pieces.back().bold == style.bold &&
                           SameColor(target.pieces.back(), style);
    if (!sameStyle) {
      TextPiece piece = style;
      piece.x = target.pieces.empty() ? 0 : target.pieces.back().x + target.pieces.back().width;
      target.pieces.push_back(std::move(piece));
    }
    TextPiece& piece = target.pieces.back();
    piece.text += word;
    piece.width = Measure(font, piece.text);
    piece.height = font ? float(TTF_FontHeight(font)) : float(style.pixelSize);
    target.width = piece.x + Measure(font, TrimRight(piece.text));
  }

  // By the piece's own alpha, not the label's times it: which pieces merge must not depend on
  // how far the label has faded.
  static bool SameColor(const TextPiece& a, const TextPiece& b) {
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.ownAlpha == b.ownAlpha;
  }

  // Closes the current line and opens the next. Ascent and line skip are the largest among its
  // pieces, so this has to wait until the line is full.
  void EndLine() {
    TextLine& line = lines_.back();
    float ascent = 0, skip = 0;
    for (const TextPiece& p : line.pieces) {
      TTF_Font* font = fonts_.Get(p.fontId, p.pixelSize, p.bold);
      if (!font) continue;
      ascent = std::max(ascent, float(TTF_FontAscent(font)));
      skip = std::max(skip, float(TTF_FontLineSkip(font)));
    }
    // A blank line, or one whose fonts are missing, takes its height from the label's regular
    // font, or from the pixel size if that is missing too.
    if (skip <= 0) {
      TTF_Font* base = fonts_.Get(text_.font, baseSize_, false);
      skip = base ? float(TTF_FontLineSkip(base)) : float(baseSize_);
    }
    // Mixed sizes share a baseline.
    for (TextPiece& p : line.pieces) {
      TTF_Font* font = fonts_.Get(p.fontId, p.pixelSize, p.bold);
      // With ascents of 30 and 18, the smaller piece moves down by 12.
      p.y = font ? ascent - float(TTF_FontAscent(font)) : 0;
    }
    // A last piece made only of spaces ends up with empty text, for which TextCache::Get returns
    // nullptr.
    if (!line.pieces.empty() && line.pieces.back().spriteIndex < 0)
      line.pieces.back().text = TrimRight(line.pieces.back().text);
    line.height = skip * text_.lineSpacing;
    lines_.emplace_back();
  }

  FontCache& fonts_;
  const ui::Text& text_;
  float scale_;
  float wrapWidth_;
  int baseSize_;
  std::vector<TextLine> lines_;
};

}  // namespace

SDL_Color ToSdlColor(engine::Color c) {
  // Rounded as lround rounds (halves up) without the call: below 255.5 adding a half cannot
  // carry a value past the next whole number. Asked for every vertex of the 3D view each frame;
  // NaN is 0, as before.
  auto channel = [](float v) { return Uint8((v > 0 ? (v < 1 ? v : 1.0f) : 0.0f) * 255 + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void SetLayoutAlpha(TextLayout& layout, float alpha) {
  for (TextLine& line : layout.lines)
    for (TextPiece& piece : line.pieces) {
      engine::Color c;
      c.a = piece.ownAlpha;
      c.a *= alpha;
      piece.color.a = ToSdlColor(c).a;
    }
}

// wrapWidth is compared with widths measured at the scaled font size, so it must be in scaled
// pixels too.
TextLayout LayoutText(FontCache& fonts, const ui::Text& text, float scale, float wrapWidth) {
  Builder builder(fonts, text, scale, wrapWidth);
  for (const ui::RichRun& run : text.richText ? ui::ParseRich(text.text) : PlainRuns(text.text))
    builder.AddRun(run);
  return builder.Finish();
}

}  // namespace vk::render
