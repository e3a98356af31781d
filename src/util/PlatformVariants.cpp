/*
 * Applies each component's configured variant or tween once, on its first frame; a label or image
 * missing from the object is skipped.
 */
#include "util/PlatformVariants.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::util {

void ChangeText::OnFirstFrame() {
  if (auto* label = GetComponent<ui::Text>()) label->SetText(android_text);
}

void ChangeColorText::OnFirstFrame() {
  if (auto* label = GetComponent<ui::Text>()) label->color = android_color;
}

void ChangeSprite::OnFirstFrame() {
  if (auto* image = GetComponent<ui::Image>()) image->sprite = android_sprite;
}

void EffectAnim::OnFirstFrame() {
  if (curType != typeEffect::loopScale) return;
  // Yoyo turns round at each end, so a full cycle lasts twice the time, 2 seconds by default.
  tween::Scale(transform, engine::Vector3{value, value, value}, time)
      .SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace vk::util
