#pragma once

#include <functional>
#include <string>

#include "look/Widgets.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Small builders for the scenes: boxes, labels and buttons in reference units (the canvas is
// 1080 × 1920, y up). Each object carries the name the game and the automation script use.
namespace vk::scenes {

using look::Box;
using look::Panel;
using look::Place;

// A label; `key` non-empty gives it a TranslateMe so it follows the language.
ui::Text* Label(const std::string& name, engine::Transform* parent, const Place& place,
                const std::string& text, float fontSize, engine::Color color,
                const std::string& key = "");
// A button whose click runs `onClick`; its caption (if any) is a child label named "text".
ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                       engine::Color color, std::function<void()> onClick,
                       const std::string& captionKey = "", const std::string& sprite = "");

engine::Color Hex(const char* rgb);

}  // namespace vk::scenes
