/*
 * Builds the offline earnings window in code and wires it to an OfflineEarnings object. Box places
 * a centred rectangle, Label and MakeButton add text or a clickable face to one, and
 * BuildOfflineWindow lays these out under the canvas. The references go both ways: the object
 * receives pointers to the labels and panels it needs, and the buttons call back into it. It must
 * therefore be non-null and outlive the buttons' last click.
 */
#include "core/OfflineWindow.h"

#include <functional>
#include <string>
#include <utility>

#include "core/OfflineEarnings.h"
#include "localization/TranslateMe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::core {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr Color kPanel{0.180f, 0.290f, 0.400f, 1};        // #2E4A66
constexpr Color kButton{0.239f, 0.494f, 0.749f, 1};       // #3D7EBF
constexpr Color kGemButton{0.482f, 0.302f, 0.749f, 1};    // #7B4DBF
constexpr Color kVideoButton{0.298f, 0.686f, 0.314f, 1};  // #4CAF50
constexpr Color kClose{0.839f, 0.271f, 0.271f, 1};        // #D64545
constexpr Color kText{0.957f, 0.969f, 0.980f, 1};         // #F4F7FA

GameObject* Box(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  GameObject* obj = GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  // Both anchors sit at the parent's centre, so `position` is the offset between the two middles
  // and `size` is the full width and height, whatever the parent's size.
  r->anchorMin = r->anchorMax = {0.5f, 0.5f};
  r->sizeDelta = size;
  r->anchoredPosition = position;
  return obj;
}

ui::Text* Label(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                float fontSize) {
  auto* label = Box(name, parent, position, size)->AddComponent<ui::Text>();
  label->fontSize = fontSize;
  label->color = kText;
  label->alignment = ui::TextAnchor::MiddleCenter;
  // Labels lie on top of button faces; as raycast targets they could take the tap meant for the
  // button.
  label->raycastTarget = false;
  return label;
}

ui::Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                       Color color, std::function<void()> onClick) {
  auto* face = Box(name, parent, position, size)->AddComponent<ui::Image>();
  face->color = color;
  auto* button = face->gameObject->AddComponent<ui::Button>();
  // The face is the graphic the button drives for its visual states, so it has to exist before the
  // button is set up.
  button->targetGraphic = face;
  button->onClick.Add(std::move(onClick));
  return button;
}

}  // namespace

GameObject* BuildOfflineWindow(Transform* canvas, OfflineEarnings* offline) {
  // The backdrop is a sibling of the window, not its parent, so the window's zero scale does not
  // shrink it. It starts transparent and disabled.
  GameObject* backdrop = GameObject::Create("offlineWindowBg", canvas, engine::TransformKind::Rect);
  backdrop->Rect()->StretchToParent();
  auto* bg = backdrop->AddComponent<ui::Image>();
  bg->color = Color{0, 0, 0, 0};
  bg->SetEnabled(false);

  GameObject* window = Box("offlineWindow", canvas, {0, 0}, {900, 1100});
  window->AddComponent<ui::Image>()->color = kPanel;
  // Starts at zero scale, so the window is built but cannot be seen until something scales it up.
  window->transform->SetLocalScale({0, 0, 0});
  Transform* w = window->transform;

  // From here on the object's fields are filled in. The labels handed over get no text here, so
  // their content is left to whoever holds the pointers.
  offline->offlineWindow = window;
  offline->offlineWindowBg = bg;
  offline->timeText = Label("timeText", w, {0, 380}, {820, 160}, 54);
  // Two columns 400 wide centred at -205 and 205 span -405 to -5 and 5 to 405, leaving a gap of
  // 10.
  offline->maxOfflineTimeText = Label("maxOfflineTimeText", w, {-205, 200}, {400, 140}, 40);
  offline->maxOfflineGearText = Label("maxOfflineGearText", w, {205, 200}, {400, 140}, 40);
  offline->howMuchEarnText = Label("howMuchEarnText", w, {0, 20}, {820, 180}, 60);

  // The three buttons step down by 150 at a height of 130, which leaves 20 between them. The
  // lowest ends at -470 - 65 = -535, just inside the window's edge at -550.
  ui::Button* collect = MakeButton("collect_bt", w, {0, -170}, {560, 130}, kButton,
                                   [offline] { offline->GetOfllineReward(1); });
  ui::Text* collectText = Label("text", collect->transform, {0, 0}, {540, 120}, 48);
  // "get" is both the first text and the translation key set below; change the two together.
  collectText->text = "get";
  auto* translate = collectText->gameObject->AddComponent<localization::TranslateMe>();
  translate->_key = "get";
  translate->_tmproLabel = collectText->richText;

  // The factor comes from kGemFactor, while "x5" in the object's name is fixed text that does not
  // follow it.
  ui::Button* gems = MakeButton("collect_x5_bt", w, {0, -320}, {560, 130}, kGemButton, [offline] {
    offline->GetOfllineRewardWithGems(OfflineEarnings::kGemFactor);
  });
  offline->howMuchEarnTextInButton =
      Label("howMuchEarnTextInButton", gems->transform, {0, 0}, {540, 120}, 44);

  ui::Button* video = MakeButton("collect_video_bt", w, {0, -470}, {560, 130}, kVideoButton,
                                 [offline] { offline->GetRewardWithAds(); });
  offline->howGetWithVideoText =
      Label("howGetWithVideoText", video->transform, {0, 0}, {540, 120}, 44);

  // Closing pays the plain reward, so the player never loses what was earned.
  ui::Button* close = MakeButton("offlineEarnCloseBt", w, {400, 500}, {96, 96}, kClose,
                                 [offline] { offline->GetOfllineReward(1); });
  Label("text", close->transform, {0, 0}, {96, 96}, 52)->text = "X";
  offline->offlineEarnCloseBt = close->gameObject;
  return window;
}

}  // namespace vk::core
