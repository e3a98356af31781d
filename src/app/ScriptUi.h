#pragma once

#include <optional>
#include <string>

#include "platform/engine/GameObject.h"

// What the script does to widgets, as a player's finger would. Each returns "" when it worked,
// else what stopped it.
namespace vk::app {

std::string ClickWidget(engine::GameObject& object);
std::string PressWidget(engine::GameObject& object);
std::string ReleaseWidget(engine::GameObject& object);

// The text a person reads on the object: its label's plain text, or an input field's text.
std::optional<std::string> ReadText(const engine::GameObject& object);

}  // namespace vk::app
