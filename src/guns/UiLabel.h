#pragma once

#include "platform/engine/Engine.h"

namespace vk::ui {
class Text;
}

namespace vk::guns {

// The floating "+ 100" of a purchase or a tap: it rises and fades each time it is shown.
class UiLabel : public engine::Component {
 public:
  static constexpr float kRiseTo = 110.1f;
  static constexpr float kSeconds = 1.0f;

  engine::Transform* _selfRT = nullptr;
  ui::Text* _selfText = nullptr;

  void OnEnable() override;
  void OnFirstFrame() override;

 private:
  void Play();
};

}  // namespace vk::guns
