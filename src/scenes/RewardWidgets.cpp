/*
 * Makes the windows, labels, icons and buttons shared by the reward screens, on top of the basic
 * look helpers. Window returns the object to show or hide together with the card to fill, and the
 * other builders add children to such a card or to the gun view. Captions with a key are
 * registered to follow the language, while texts put together by a caller use OnLanguage, which
 * ties a callback to the life of an object. PutBelow fixes the stacking order afterwards.
 */
#include "localization/LocalizationController.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "scenes/RewardsParts.h"

namespace vk::scenes::rewardui {

namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr float kHeaderHeight = 140;
constexpr float kCloseSize = 100;

}  // namespace

WindowParts Window(const std::string& name, engine::Transform* canvas, engine::Vector2 size,
                   const std::string& titleKey, std::function<void()> onClose, bool backdrop,
                   const std::string& closeName) {
  engine::Transform* parent = canvas;
  if (backdrop) {
    ui::Image* dark = look::Panel(name, canvas, {}, colour::kBackdrop);
    dark->gameObject->Rect()->StretchToParent();
    parent = dark->transform;
  }
  // The given name always goes to the outermost object, so the card takes it only when there is no
  // backdrop.
  ui::Image* card = look::Panel(backdrop ? "card" : name, parent, {{0.5f, 0.5f}, {}, size},
                                colour::kCard, "panel");
  card->type = ui::Image::Type::Sliced;
  engine::Transform* root = card->transform;
  const float inner = size.x - 2 * space::kM;
  const float headerCentre = space::kM + kHeaderHeight / 2;
  look::Deco("header", root, {{0.5f, 1}, {0, -headerCentre}, {inner, kHeaderHeight}},
             colour::kCardRaised);
  // Room for the close button is kept on both sides, although it stands only on the right, so that
  // the title stays centred. A card 900 wide leaves the title 700 - 4 * kM.
  Label("title", root, {{0.5f, 1}, {0, -headerCentre}, {inner - 2 * (kCloseSize + space::kM), 120}},
        type::kHeading, colour::kText, titleKey, ui::FontStyle::Bold);
  // An empty function counts as false, so such a window gets no close button and has to be closed
  // by other means.
  if (onClose) {
    ui::Image* face = look::Panel(closeName, root,
                                  {{1, 1},
                                   {-(space::kM + space::kS + kCloseSize / 2), -headerCentre},
                                   {kCloseSize, kCloseSize}},
                                  colour::kAlert, "bt_close");
    look::Clickable(face, std::move(onClose));
  }
  // With a backdrop it is the dark layer that must be switched off; hiding the card alone would
  // leave the layer over the screen, taking taps.
  engine::GameObject* shown = backdrop ? parent->gameObject : card->gameObject;
  shown->SetActive(false);
  return {shown, root};
}

ui::Text* Label(const std::string& name, engine::Transform* parent, const look::Place& place,
                float fontSize, engine::Color color, const std::string& key, ui::FontStyle style) {
  ui::Text* label = look::Caption(name, parent, place, fontSize, color);
  label->fontStyle = style;
  // With an empty key the caption is left for the caller to write.
  if (!key.empty()) label->text = localization::LocalizationController::GetTranslate(key);
  return look::FollowLanguage(label, key);
}

ui::Image* Icon(const std::string& name, engine::Transform* parent, const look::Place& place,
                const std::string& sprite, engine::Color color) {
  // Deco takes the colour before the sprite, the reverse of this function's order.
  return look::Deco(name, parent, place, color, sprite);
}

ui::Button* Button(const std::string& name, engine::Transform* parent, const look::Place& place,
                   engine::Color color, std::function<void()> onClick,
                   const std::string& captionKey, engine::Color textColor,
                   const std::string& icon) {
  ui::Image* face = look::Panel(name, parent, place, color, "panel");
  face->type = ui::Image::Type::Sliced;
  ui::Button* button = look::Clickable(face, std::move(onClick));
  const float iconSize = place.size.y * 0.5f;
  // Moves the caption right to make way for the icon. On a 400 by 120 button the icon is 60 and
  // the shift 36, and the caption loses 72 of its width. Its right edge stays kM from the button's
  // edge, and the whole loss falls on the icon's side.
  const float shift = icon.empty() ? 0 : iconSize * 0.6f;
  if (!icon.empty())
    Icon("icon", face->transform, {{0, 0.5f}, {space::kL + iconSize / 2, 0}, {iconSize, iconSize}},
         icon);
  // A button with an icon but no key still gets an empty "text" label, which the caller can fill,
  // for instance with a number. The caption uses the heading size from a height of 120 up and the
  // body size below it.
  if (!captionKey.empty() || !icon.empty())
    Label("text", face->transform,
          {{0.5f, 0.5f}, {shift, 0}, {place.size.x - 2 * space::kM - 2 * shift, place.size.y - 10}},
          place.size.y >= 120 ? type::kHeading : type::kBody, textColor, captionKey,
          ui::FontStyle::Bold);
  return button;
}

ui::Button* Opener(const std::string& name, engine::Transform* gunView, const look::Place& place,
                   const std::string& icon, engine::Color face, std::function<void()> onClick) {
  ui::Image* back = look::Panel(name, gunView, place, face, "circle");
  ui::Button* button = look::Clickable(back, std::move(onClick));
  // At 0.62 of the diameter a square icon fits inside the round face: on a 100 wide opener its
  // diagonal is about 88.
  Icon("icon", back->transform, {{0.5f, 0.5f}, {}, place.size * 0.62f}, icon);
  return button;
}

void PutBelow(engine::Transform* obj, const char* sibling) {
  engine::Transform* parent = obj->Parent();
  if (!parent) return;
  // When no sibling has that name, the object keeps its present place.
  if (engine::Transform* other = parent->Find(sibling)) {
    const int index = other->GetSiblingIndex();
    // Taking the object out of the list moves everything after it down by one. From 1 with the
    // sibling at 4, the sibling drops to 3, so 3 is the place just below it. From 6 the sibling is
    // not affected, and inserting at 4 pushes it up to 5.
    obj->SetSiblingIndex(obj->GetSiblingIndex() < index ? index - 1 : index);
  }
}

void Relabel::OnCreate() {
  // The handler captures this component, so the token must be kept for OnDestroy to remove it.
  token_ = localization::LocalizationController::OnLanguageChanged.Add([this] {
    // Checked on each event, because OnLanguage sets the callback only after the component has
    // been added.
    if (refresh) refresh();
  });
}

void Relabel::OnDestroy() {
  // Without this the event would go on calling a component that no longer exists.
  localization::LocalizationController::OnLanguageChanged.Remove(token_);
}

// Does not run the callback itself, so the caller has to write the first text. Anything the
// callback captures must live as long as the owner.
void OnLanguage(engine::GameObject* owner, std::function<void()> refresh) {
  owner->AddComponent<Relabel>()->refresh = std::move(refresh);
}

}  // namespace vk::scenes::rewardui
