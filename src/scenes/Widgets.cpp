#include "scenes/Widgets.h"

#include "localization/TranslateMe.h"

namespace vk::scenes {

engine::GameObject* Box(const std::string& name, engine::Transform* parent, const Place& place) {
  engine::GameObject* obj = engine::GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->anchorMin = r->anchorMax = place.anchor;
  r->pivot = place.pivot;
  r->sizeDelta = place.size;
  r->anchoredPosition = place.position;
  return obj;
}

ui::Image* Panel(const std::string& name, engine::Transform* parent, const Place& place,
                 engine::Color color, const std::string& sprite) {
  auto* image = Box(name, parent, place)->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

ui::Text* Label(const std::string& name, engine::Transform* parent, const Place& place,
                const std::string& text, float fontSize, engine::Color color,
                const std::string& key) {
  engine::GameObject* obj = Box(name, parent, place);
  auto* label = obj->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  if (!key.empty()) {
    auto* translate = obj->AddComponent<localization::TranslateMe>();
    translate->_key = key;
    translate->_tmproLabel = label->richText;
  }
  return label;
}

ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                       engine::Color color, std::function<void()> onClick,
                       const std::string& captionKey, const std::string& sprite) {
  ui::Image* face = Panel(name, parent, place, color, sprite);
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  if (onClick) button->onClick.Add(std::move(onClick));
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
