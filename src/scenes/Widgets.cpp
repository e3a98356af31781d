/*
 * Implements the scenes' label and button builders on top of the shared look widgets, adding
 * translated captions, plus a colour parser for hex strings.
 */
#include "scenes/Widgets.h"

namespace vk::scenes {

// `text` is written first and `key` is handed over afterwards, so a label without a key simply
// keeps its text.
ui::Text* Label(const std::string& name, engine::Transform* parent, const Place& place,
                const std::string& text, float fontSize, engine::Color color,
                const std::string& key) {
  ui::Text* label = look::Caption(name, parent, place, fontSize, color);
  label->text = text;
  return look::FollowLanguage(label, key);
}

ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                       engine::Color color, std::function<void()> onClick,
                       const std::string& captionKey, const std::string& sprite) {
  ui::Image* face = Panel(name, parent, place, color, sprite);
  ui::Button* button = look::Clickable(face, std::move(onClick));
  // The caption fills the button and its font is 40% of the height: a button 130 high gets size
  // 52. The key is also passed as the first text, to be replaced by its translation.
  if (!captionKey.empty()) {
    Place fill{{0.5f, 0.5f}, {0, 0}, place.size};
    Label("text", face->transform, fill, captionKey, place.size.y * 0.4f, engine::Color::White(),
          captionKey);
  }
  return button;
}

engine::Color Hex(const char* rgb) {
  engine::Color c;
  engine::Color::FromHex(rgb, &c);
  return c;
}

}  // namespace vk::scenes
