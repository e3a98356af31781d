#include "platform/ui/Image.h"

#include <cmath>

namespace vk::ui {

// Clamps to 0..1; NaN becomes 0 instead of reaching the field.
void Image::SetFillAmount(float amount) {
  fillAmount = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
}

}  // namespace vk::ui
