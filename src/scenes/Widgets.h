#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Small builders for the scenes: boxes, labels and buttons in reference units (the canvas is
// 1080 × 1920, y up). Each object carries the name the game and the automation script use.
namespace vk::scenes {

struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};  // where in the parent the box is pinned
  engine::Vector2 position{};          // offset from that point
  engine::Vector2 size{100, 100};
  engine::Vector2 pivot{0.5f, 0.5f};
};

engine::GameObject* Box(const std::string& name, engine::Transform* parent, const Place& place);
// A box filled with a colour (or a sprite).
ui::Image* Panel(const std::string& name, engine::Transform* parent, const Place& place,
                 engine::Color color, const std::string& sprite = "");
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
