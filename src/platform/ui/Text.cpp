/*
 * Measures a label and asks for a new layout when its content changes. Sizes come from the
 * installed measurer or, without one, from EstimateSize, which splits the text into runs and adds
 * up an assumed width per glyph. SetText queues the layout at once; AfterTick compares the text
 * and font size with the last recorded ones, so direct writes to those fields are noticed too.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/DisplayWork.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/RichText.h"

namespace vk::ui {

namespace {

// Counts code points, not bytes, so Cyrillic and CJK estimate like Latin.
size_t CodePoints(std::string_view s) {
  // UTF-8 continuation bytes start with the bits 10, so skipping them counts one per character: a
  // two-byte Cyrillic letter adds 1.
  size_t n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void Text::SetText(std::string_view value) {
  if (value == text) return;
  text.assign(value);
  MarkLayoutIfInside();
}

std::string Text::PlainText() const {
  return richText ? StripRich(text) : text;
}

engine::Vector2 Text::EstimateSize(const Text& t, float wrapWidth) {
  const float advanceFactor = t.fontStyle == FontStyle::Bold ? 0.6f : 0.55f;
  std::vector<RichRun> runs;
  if (t.richText) {
    runs = ParseRich(t.text);
  } else {
    for (size_t start = 0;;) {
      const size_t nl = t.text.find('\n', start);
      RichRun line;
      // On the last line nl is npos; the count is then larger than what remains and substr stops
      // at the end of the text.
      line.text = t.text.substr(start, nl - start);
      runs.push_back(std::move(line));
      if (nl == std::string::npos) break;
      RichRun br;
      br.lineBreak = true;
      runs.push_back(std::move(br));
      start = nl + 1;
    }
  }
  float widest = 0, lineWidth = 0, lineSize = 0, height = 0;
  auto endLine = [&] {
    widest = std::max(widest, lineWidth);
    // The tallest glyph sets the line's height; an empty line falls back to the label's font size,
    // so blank lines still take up room.
    height += (lineSize > 0 ? lineSize : t.fontSize) * 1.2f * t.lineSpacing;
    lineWidth = 0;
    lineSize = 0;
  };
  for (const RichRun& r : runs) {
    if (r.lineBreak) {
      endLine();
      continue;
    }
    const float size = r.size.value_or(t.fontSize);
    const float advance = size * (r.bold ? 0.6f : advanceFactor);
    const size_t glyphs = r.spriteIndex >= 0 ? 1 : CodePoints(r.text);
    const float each = r.spriteIndex >= 0 ? size : advance;
    for (size_t i = 0; i < glyphs; ++i) {
      // Breaks fall between glyphs, not words. At size 40 a normal glyph is 22 wide, so a wrap
      // width of 50 holds two and the third starts a new line. The lineWidth > 0 test keeps a
      // glyph wider than the box from leaving an empty line before it.
      if (wrapWidth >= 0 && lineWidth > 0 && lineWidth + each > wrapWidth) endLine();
      lineWidth += each;
      lineSize = std::max(lineSize, size);
    }
  }
  // No break run follows the last line, so it is closed here; empty text therefore still measures
  // one line high.
  endLine();
  return {widest, height};
}

engine::Vector2 Text::PreferredSize(float wrapWidth) const {
  return measurer ? measurer(*this, wrapWidth) : EstimateSize(*this, wrapWidth);
}

float Text::PreferredHeight() const {
  const auto* rect = Rect();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rect;
  return PreferredSize(wrap ? rect->Size().x : -1).y;
}

void Text::AfterTick() {
  // Returning before the comparison leaves the recorded values old, so the change is still found
  // on a later tick that is not deferred.
  if (DisplayWork::Deferred()) return;
  if (laidOutText_ != text || laidOutSize_ != fontSize) MarkLayoutIfInside();
}

void Text::MarkLayoutIfInside() {
  // Recorded before the early return, so a label without a rect does not come back here each tick
  // for the same change.
  laidOutText_ = text;
  laidOutSize_ = fontSize;
  auto* rect = Rect();
  if (!rect) return;
  const auto* parent = rect->Parent();
  const bool inLayout =
      GetComponent<FitToContent>() || (parent && parent->gameObject->GetComponent<LayoutGroup>());
  if (inLayout) LayoutRebuildQueue::Queue(rect);
}

}  // namespace vk::ui
