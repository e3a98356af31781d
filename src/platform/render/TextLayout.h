#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/FontTable.h"
#include "platform/ui/Text.h"

namespace vk::render {

// One stretch of a line in a single style, placed in pixels from the line's left and top.
struct TextPiece {
  std::string text;
  std::string fontId;
  int pixelSize = 0;
  bool bold = false;
  SDL_Color color{255, 255, 255, 255};
  // The piece's own opacity before the label's: a fading label changes only color.a, which is
  // this times the label's alpha, without being laid out again.
  float ownAlpha = 1;
  float x = 0, y = 0, width = 0, height = 0;
  // >= 0: no text, an inline sprite (the sprite book's inline table) in a square of the font
  // height.
  int spriteIndex = -1;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0, height = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // pixels
};

// Breaks the text into lines of styled pieces at `scale` pixels per reference unit, wrapping at
// `wrapWidth` pixels (negative: only at explicit breaks). A word wider than the box stays whole.
TextLayout LayoutText(FontCache& fonts, const ui::Text& text, float scale, float wrapWidth);

SDL_Color ToSdlColor(engine::Color c);

// Sets every piece's alpha for a label of opacity `alpha`, as a layout made at it would have.
void SetLayoutAlpha(TextLayout& layout, float alpha);

}  // namespace vk::render
