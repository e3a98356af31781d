#include "platform/ui/Toggle.h"

namespace vk::ui {

void Toggle::SetIsOn(bool value, bool notify) {
  const bool changed = value != isOn;
  isOn = value;
  ShowGraphic();
  if (changed && notify) onValueChanged.Invoke(isOn);
}

// Also run every frame: game code may set isOn directly, as it is a plain field.
void Toggle::ShowGraphic() {
  if (graphic && graphic->ActiveSelf() != isOn) graphic->SetActive(isOn);
}

}  // namespace vk::ui
