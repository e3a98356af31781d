#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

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
  // The rise again, allowed to show in this many steps a second where the window sleeps between
  // changes (tween::SetPacing): for a label that comes back every second on an idle screen.
  void PlayInSteps(float perSecond);

 private:
  void Play();
  float stepsPerSecond_ = 0;
};

}  // namespace vk::guns
