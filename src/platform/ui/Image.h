#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace vk::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin per method: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::string sprite;  // a sprite name; empty draws a plain coloured box
  std::string overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const std::string& ActiveSprite() const {
    return overrideSprite.empty() ? sprite : overrideSprite;
  }
  void SetFillAmount(float amount);
};

}  // namespace vk::ui
