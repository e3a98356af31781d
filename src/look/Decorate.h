#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Finishing touches shared by every screen built in code, whatever builder made the object.
namespace vk::look {

// A decoration never takes a tap; a "panel" face is a rounded box whatever its size.
inline ui::Image* Decoration(ui::Image* image) {
  image->raycastTarget = false;
  if (image->sprite == "panel") image->type = ui::Image::Type::Sliced;
  return image;
}

inline ui::Text* Bold(ui::Text* label) {
  label->fontStyle = ui::FontStyle::Bold;
  return label;
}

}  // namespace vk::look
