/*
 * Each Start runs a single change on its own object; the three swaps write the android_ field and
 * do nothing when the object lacks the label or image.
 */
#include "util/PlatformVariants.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::util {

void ChangeText::Start() {
  if (auto* label = GetComponent<ui::Text>()) label->SetText(android_text);
}

void ChangeColorText::Start() {
  if (auto* label = GetComponent<ui::Text>()) label->color = android_color;
}

void ChangeSprite::Start() {
  if (auto* image = GetComponent<ui::Image>()) image->sprite = android_sprite;
}

void EffectAnim::Start() {
  if (curType != typeEffect::loopScale) return;
  // The loop count of -1 keeps the tween swinging.
  tween::Scale(transform, engine::Vector3{value, value, value}, time)
      .SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace vk::util
