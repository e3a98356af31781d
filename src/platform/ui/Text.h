#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace vk::ui {

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  std::string text;  // UTF-8, with markup when richText is on
  bool richText = true;
  float fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAlignment alignment = TextAlignment::UpperLeft;
  // A font preset name ("latin", "cjk", ...); localization picks it per language.
  std::string font;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  // Also asks for a layout pass when the text sits in a layout, as a changed label may resize it.
  // Copies into the room the text already has, so a label rewritten each cycle stays off the heap.
  void SetText(std::string_view value);
  // What a person reads on screen.
  std::string PlainText() const;

  // The size the text wants, wrapped to `wrapWidth` (a negative width: no wrapping).
  engine::Vector2 PreferredSize(float wrapWidth) const;
  float PreferredWidth() const { return PreferredSize(-1).x; }
  // Wrapped to the current width of the box when wrapping is on.
  float PreferredHeight() const;

  // The renderer installs a measurer backed by the real fonts; without one an estimate from the
  // font size is used, which keeps headless layout stable and close enough.
  using Measurer = std::function<engine::Vector2(const Text&, float wrapWidth)>;
  static inline Measurer measurer;
  static engine::Vector2 EstimateSize(const Text& text, float wrapWidth);
  static void ResetStatics() { measurer = nullptr; }

  void AfterTick() override;

 private:
  void MarkLayoutIfInside();
  std::string laidOutText_;
  float laidOutSize_ = 0;
};

}  // namespace vk::ui
