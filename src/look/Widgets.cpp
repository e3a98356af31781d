/*
 * Builds UI objects in layers, with helpers that hand back the object or component they worked on
 * so calls can be nested. Box creates the rect object, Panel and Caption put an image or a label
 * on it, and Deco passes a Panel through Decoration. FollowLanguage and Clickable instead add
 * behaviour to an object that already exists. No state is kept here between calls.
 */
#include "look/Widgets.h"

#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "look/Decorate.h"

namespace vk::look {

engine::GameObject* Box(const std::string& name, engine::Transform* parent, const Place& place) {
  engine::GameObject* obj = engine::GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  // One point for both anchors pins the box to a spot in its parent instead of stretching it.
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

ui::Image* Deco(const std::string& name, engine::Transform* parent, const Place& place,
                engine::Color color, const std::string& sprite) {
  return Decoration(Panel(name, parent, place, color, sprite));
}

ui::Text* Caption(const std::string& name, engine::Transform* parent, const Place& place,
                  float fontSize, engine::Color color) {
  auto* label = Box(name, parent, place)->AddComponent<ui::Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = ui::TextAlignment::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

ui::Text* FollowLanguage(ui::Text* label, const std::string& key) {
  // An empty key leaves the label as it is: its text stays and no TranslateMe is added.
  if (key.empty()) return label;
  // Translated now as well as when the label starts: a window opened in the middle of a frame
  // is drawn before its labels start, and would show their keys for that frame.
  label->text = localization::LocalizationController::GetTranslate(key);
  auto* translate = label->gameObject->AddComponent<localization::TranslateMe>();
  translate->_key = key;
  // Copied once, so richText has to be set before this call.
  translate->_tmproLabel = label->richText;
  return label;
}

ui::Button* Clickable(ui::Image* face, std::function<void()> onClick) {
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  if (onClick) button->onClick.Add(std::move(onClick));
  return button;
}

}  // namespace vk::look
