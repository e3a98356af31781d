#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Labels, colours and sprites that differ between the two phone platforms; this build always
// takes the second platform's variant, as the game did on the devices it shipped to.
namespace vk::util {

class ChangeText : public engine::Component {
 public:
  std::string ios_text;
  std::string android_text;
  void OnFirstFrame() override;
};

class ChangeColorText : public engine::Component {
 public:
  engine::Color ios_color;
  engine::Color android_color;
  void OnFirstFrame() override;
};

class ChangeSprite : public engine::Component {
 public:
  std::string ios_sprite;
  std::string android_sprite;
  void OnFirstFrame() override;
};

// Breathing scale: to `value` on all axes over `time` seconds and back, forever.
class EffectAnim : public engine::Component {
 public:
  enum class typeEffect { loopScale = 0 };

  typeEffect curType = typeEffect::loopScale;
  float value = 1;
  float time = 1;
  void OnFirstFrame() override;
};

}  // namespace vk::util
