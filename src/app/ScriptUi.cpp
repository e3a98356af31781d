#include "app/ScriptUi.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace vk::app {
namespace {

// A finger only moves what it can: an enabled, interactable control on an active object.
std::string Refusal(const ui::Selectable* control) {
  if (!control) return "is not a button";
  if (!control->interactable) return "is not interactable";
  if (!control->IsActiveAndEnabled()) return "is disabled";
  return "";
}

ui::Selectable* ControlOf(engine::GameObject& object) {
  return object.GetComponent<ui::Selectable>();
}

}  // namespace

std::string ClickWidget(engine::GameObject& object) {
  ui::Selectable* control = ControlOf(object);
  if (std::string why = Refusal(control); !why.empty()) return why;
  return control->SimulateClick() ? "" : "did not take the click";
}

std::string PressWidget(engine::GameObject& object) {
  ui::Selectable* control = ControlOf(object);
  if (std::string why = Refusal(control); !why.empty()) return why;
  return control->SimulatePress() ? "" : "did not take the press";
}

std::string ReleaseWidget(engine::GameObject& object) {
  ui::Selectable* control = ControlOf(object);
  if (std::string why = Refusal(control); !why.empty()) return why;
  // Lifting a finger that never pressed here is a mistake in the script, not a no-op.
  if (!control->IsPressed()) return "is not pressed";
  return control->SimulateRelease(true) ? "" : "did not take the release";
}

std::optional<std::string> ReadText(const engine::GameObject& object) {
  if (const auto* text = object.GetComponent<ui::Text>()) return text->PlainText();
  if (const auto* field = object.GetComponent<ui::InputField>()) return field->text;
  return std::nullopt;
}

}  // namespace vk::app
