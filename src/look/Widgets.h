#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The primitives every screen built in code is made of, in reference units of the 1080 × 1920
// canvas (y up). Each builder folder wraps them in the shapes its own screens want.
namespace vk::look {

struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};  // where in the parent the box is pinned
  engine::Vector2 position{};          // offset from that point
  engine::Vector2 size{100, 100};
  engine::Vector2 pivot{0.5f, 0.5f};
};

engine::GameObject* Box(const std::string& name, engine::Transform* parent, const Place& place);
// A box filled with a colour, or a sprite tinted by it.
ui::Image* Panel(const std::string& name, engine::Transform* parent, const Place& place,
                 engine::Color color, const std::string& sprite = "");
// A panel that only decorates: it takes no taps, and a "panel" face is a rounded box.
ui::Image* Deco(const std::string& name, engine::Transform* parent, const Place& place,
                engine::Color color, const std::string& sprite = "panel");
// A centred label that takes no taps.
ui::Text* Caption(const std::string& name, engine::Transform* parent, const Place& place,
                  float fontSize, engine::Color color);
// Keeps the label in the player's language from now on.
ui::Text* FollowLanguage(ui::Text* label, const std::string& key);
// Makes the face a button whose click runs `onClick` (if any).
ui::Button* Clickable(ui::Image* face, std::function<void()> onClick);

}  // namespace vk::look
