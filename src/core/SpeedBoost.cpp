#include "core/SpeedBoost.h"

#include "core/UiController.h"
#include "platform/ui/Image.h"

namespace vk::core {

void SpeedBoostStep::Update() {
  if (curTimeX2Speed > 0) {
    curTimeX2Speed -= engine::Time::DeltaTime();
    if (sliderSpeed) sliderSpeed->SetFillAmount(curTimeX2Speed / maxTimeX2Speed);
    UiController::x2_speed = 1;
    return;
  }
  // The slider keeps its last fill.
  UiController::x2_speed = 0;
}

}  // namespace vk::core
