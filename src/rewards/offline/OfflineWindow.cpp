/*
 * Builds the offline reward window in code and connects it to OfflineEarnings, which later fills,
 * opens and closes it. Small helpers place boxes, labels and buttons by their distance from the
 * window's top edge; BuildOfflineWindow stacks them and stores the parts that change at run time
 * in the OfflineEarnings fields. Texts that carry amounts or times are left empty for
 * CheckOfflineEarnedMoney, while fixed words get a TranslateMe and the gem price a component that
 * redraws it on a language switch. The buttons only call the collect methods, which decide whether
 * anything is paid.
 */
#include "rewards/offline/OfflineWindow.h"

#include <functional>
#include <string>
#include <utility>

#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/culture/Culture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/offline/OfflineEarnings.h"

namespace vk::rewards {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr Vector2 kWindow{900, 1240};
constexpr float kInner = kWindow.x - 2 * space::kM;
constexpr float kHeaderHeight = 140;

// Positions are measured down from the window's top edge, the way the window is read.
GameObject* Box(const std::string& name, Transform* parent, Vector2 fromTop, Vector2 size,
                Vector2 anchor = {0.5f, 1}) {
  // Both anchors are one point, so sizeDelta is the real size. The y is negated because anchored
  // positions grow upwards: a fromTop of {0, 263} becomes {0, -263} from the top centre.
  GameObject* obj = GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  r->anchoredPosition = {fromTop.x, -fromTop.y};
  return obj;
}

// A box in a colour, rounded unless it names a sprite of its own; it takes no taps.
ui::Image* Shape(const std::string& name, Transform* parent, Vector2 fromTop, Vector2 size,
                 Color color, const std::string& sprite = "panel") {
  auto* image = Box(name, parent, fromTop, size)->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = sprite;
  return look::Decoration(image);
}

// A label is no raycast target, so a tap on a button's text reaches the button's face.
ui::Text* Label(const std::string& name, Transform* parent, Vector2 fromTop, Vector2 size,
                float fontSize, Color color, ui::FontStyle style = ui::FontStyle::Normal) {
  auto* label = Box(name, parent, fromTop, size)->AddComponent<ui::Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->fontStyle = style;
  label->alignment = ui::TextAlignment::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

// The key itself stands as the text until TranslateMe replaces it. The label's richText is read
// here, so set it before this call.
void Translate(ui::Text* label, const std::string& key) {
  label->text = key;
  auto* translate = label->gameObject->AddComponent<localization::TranslateMe>();
  translate->_key = key;
  translate->_tmproLabel = label->richText;
}

// Button texts fill the face right of its icon; a face without an icon centres its text.
ui::Text* Caption(const std::string& name, ui::Button* button, Vector2 size, bool withIcon,
                  float fontSize, Color color) {
  ui::Text* label =
      Label(name, button->transform, {0, 0}, size, fontSize, color, ui::FontStyle::Bold);
  // Label anchored the text to the top edge; this moves it to the middle of the face. On a 760
  // wide face with an icon the text is 560 wide and shifted 40 right, so it starts 140 from the
  // left edge, clear of an icon that ends at 130. Without an icon it is 720 wide, with 20 free on
  // either side.
  engine::RectTransform* r = label->Rect();
  r->anchorMin = r->anchorMax = {0.5f, 0.5f};
  r->anchoredPosition = {withIcon ? 40.0f : 0.0f, 0};
  r->sizeDelta = {size.x - (withIcon ? 200.0f : 40.0f), size.y};
  return label;
}

void Icon(ui::Button* button, const std::string& sprite, Color color) {
  ui::Image* icon = Shape(sprite, button->transform, {0, 0}, {80, 80}, color, sprite);
  // Re-anchored to the middle of the left edge: 80 wide and centred at 90, the icon covers 50 to
  // 130.
  engine::RectTransform* r = icon->Rect();
  r->anchorMin = r->anchorMax = {0, 0.5f};
  r->anchoredPosition = {90, 0};
}

ui::Button* MakeButton(const std::string& name, Transform* parent, Vector2 fromTop, Vector2 size,
                       Color color, std::function<void()> onClick) {
  ui::Image* face = Shape(name, parent, fromTop, size, color);
  // Shape makes an image that takes no taps, so the face has to be made a target again.
  face->raycastTarget = true;
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  button->onClick.Add(std::move(onClick));
  return button;
}

ui::Button* CloseButton(Transform* parent, float headerCentre, std::function<void()> onClick) {
  constexpr float kSize = 100;
  // Hangs from the window's top right corner, hence the negative x: half the button's width is
  // added so that its right edge, not its centre, lies kM + kS inside the window. It is built from
  // Box because Shape would turn it into decoration.
  auto* face = Box("offlineEarnCloseBt", parent,
                   {-(space::kM + space::kS + kSize / 2), headerCentre}, {kSize, kSize}, {1, 1})
                   ->AddComponent<ui::Image>();
  face->color = colour::kAlert;
  face->sprite = "bt_close";
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  button->onClick.Add(std::move(onClick));
  return button;
}

// "for 5 <gem>" in the player's language, kept so across a language switch.
class GemPriceLabel : public engine::Component {
 public:
  // Set by the builder after AddComponent returns, which is why the first drawing waits for
  // OnFirstFrame.
  ui::Text* label = nullptr;

  void OnFirstFrame() override {
    token_ = localization::LocalizationController::OnLanguageChanged.Add([this] { Draw(); });
    subscribed_ = true;
    Draw();
  }
  void OnDestroy() override {
    // The handler holds this component, so it must come off before the component goes. One
    // destroyed before its first frame never subscribed and has no token to give back.
    if (subscribed_) localization::LocalizationController::OnLanguageChanged.Remove(token_);
  }

 private:
  void Draw() {
    if (!label) return;
    // The price comes from kGemPrice, the same constant that GetOfllineRewardWithGems checks and
    // charges, so label and cost cannot drift apart.
    label->SetText(culture::Format(localization::LocalizationController::GetTranslate("costs_gems"),
                                   {std::to_string(OfflineEarnings::kGemPrice) + " <sprite=2>"}));
  }
  engine::Event<>::Token token_{};
  bool subscribed_ = false;
};

}  // namespace

// `offline` must not be null, and it must outlive the buttons, whose handlers keep the bare
// pointer.
GameObject* BuildOfflineWindow(Transform* canvas, OfflineEarnings* offline) {
  GameObject* backdrop = GameObject::Create("offlineWindowBg", canvas, engine::TransformKind::Rect);
  backdrop->Rect()->StretchToParent();
  auto* bg = backdrop->AddComponent<ui::Image>();
  // Faded in from nothing when the window opens.
  bg->color = Color{colour::kBackdrop.r, colour::kBackdrop.g, colour::kBackdrop.b, 0};
  // OpenWindow enables it and CloseWindow disables it, so a closed window leaves no full-screen
  // image over the main screen.
  bg->SetEnabled(false);

  GameObject* window = GameObject::Create("offlineWindow", canvas, engine::TransformKind::Rect);
  window->Rect()->sizeDelta = kWindow;
  auto* card = window->AddComponent<ui::Image>();
  card->color = colour::kCard;
  card->sprite = "panel";
  card->type = ui::Image::Type::Sliced;
  // Exactly zero matters: WindowClosed compares with it, and at any other scale
  // CheckOfflineEarnedMoney would take the window for open and return without showing a reward.
  window->transform->SetLocalScale({0, 0, 0});
  Transform* w = window->transform;

  const float headerCentre = space::kM + kHeaderHeight / 2;
  Shape("header", w, {0, headerCentre}, {kInner, kHeaderHeight}, colour::kCardRaised);
  // The title is 260 narrower than the header, leaving 130 free at each end; the close button sits
  // at the right one.
  Translate(Label("title", w, {0, headerCentre}, {kInner - 260, kHeaderHeight}, type::kHeading,
                  colour::kText, ui::FontStyle::Bold),
            "offline_earnings");

  // The game writes the time and the reward in its dark highlight colour: they sit on light
  // plates so that it reads.
  offline->offlineWindow = window;
  offline->offlineWindowBg = bg;
  // Rows are given by their centres, so changing a height moves both edges. This plate covers 188
  // to 338, the chips 357 to 507, the reward plate 532 to 742, and the buttons 787 to 937, 954 to
  // 1074 and 1096 to 1196, within a window 1240 high.
  Shape("time_plate", w, {0, 263}, {kInner - 2 * space::kM, 150}, colour::kText);
  offline->timeText = Label("timeText", w, {0, 263}, {kInner - 2 * space::kL, 140}, type::kBody,
                            colour::kTextOnLight, ui::FontStyle::Bold);

  constexpr Vector2 kChip{400, 150};
  // Each chip's centre is half its width plus kXs from the middle, which leaves a gap of twice kXs
  // between the two. The labels below repeat these offsets and must move with them.
  for (const float side : {-1.0f, 1.0f})
    Shape("limit_chip", w, {side * (kChip.x / 2 + space::kXs), 432}, kChip, colour::kWell);
  offline->maxOfflineTimeText =
      Label("maxOfflineTimeText", w, {-kChip.x / 2 - space::kXs, 432},
            {kChip.x - space::kM, kChip.y}, type::kSmall, colour::kTextMuted);
  offline->maxOfflineGearText =
      Label("maxOfflineGearText", w, {kChip.x / 2 + space::kXs, 432},
            {kChip.x - space::kM, kChip.y}, type::kSmall, colour::kTextMuted);

  Shape("reward_plate", w, {0, 637}, {kInner - 2 * space::kM, 210}, colour::kText);
  offline->howMuchEarnText = Label("howMuchEarnText", w, {0, 637}, {kInner - 2 * space::kL, 200},
                                   type::kTitle, colour::kTextOnLight, ui::FontStyle::Bold);

  // The video doubles the reward for free, so it is the big bright choice; gems come second and
  // the plain reward last and quietest.
  constexpr float kButtonWidth = 760;
  ui::Button* video = MakeButton("collect_video_bt", w, {0, 862}, {kButtonWidth, 150},
                                 colour::kVideo, [offline] { offline->GetRewardWithAds(); });
  Icon(video, "ico_video", colour::kText);
  // No Translate here: CheckOfflineEarnedMoney writes this caption with the doubled amount.
  offline->howGetWithVideoText = Caption("howGetWithVideoText", video, {kButtonWidth, 150}, true,
                                         type::kHeading, colour::kText);

  // The factor passed is the one used for the amount on the button, so the player gets what it
  // shows. With too few gems nothing is collected and this window stays open.
  ui::Button* gems =
      MakeButton("collect_x5_bt", w, {0, 1014}, {kButtonWidth, 120}, colour::kCardRaised,
                 [offline] { offline->GetOfllineRewardWithGems(OfflineEarnings::kGemFactor); });
  Icon(gems, "ico_gems", colour::kGem);
  offline->howMuchEarnTextInButton =
      Caption("howMuchEarnTextInButton", gems, {kButtonWidth, 70}, true, type::kBody, colour::kGem);
  // Two captions share this face, the amount 18 above its centre and the price 32 below. Only y is
  // changed, to keep the shift that clears the icon.
  offline->howMuchEarnTextInButton->Rect()->anchoredPosition.y = 18;
  // The gem option says what it costs before it is pressed.
  ui::Text* gemPrice =
      Caption("gemPrice", gems, {kButtonWidth, 40}, true, type::kTiny, colour::kText);
  gemPrice->Rect()->anchoredPosition.y = -32;
  gemPrice->fontStyle = ui::FontStyle::Normal;
  // Without rich text the sprite tag in the price would appear as plain characters instead of a
  // gem.
  gemPrice->richText = true;
  gemPrice->gameObject->AddComponent<GemPriceLabel>()->label = gemPrice;

  // The plain reward is the quietest choice, but a live one: it must not look disabled.
  ui::Button* collect = MakeButton("collect_bt", w, {0, 1146}, {kButtonWidth, 100}, colour::kAction,
                                   [offline] { offline->GetOfllineReward(1); });
  Translate(Caption("text", collect, {kButtonWidth, 100}, false, type::kBody, colour::kText),
            "get");

  // Closing pays the plain reward, so the player never loses what was earned.
  ui::Button* close = CloseButton(w, headerCentre, [offline] { offline->GetOfllineReward(1); });
  // Kept so that CheckOfflineEarnedMoney can hide the button when the window opens and bring it
  // back 2.5 seconds later.
  offline->offlineEarnCloseBt = close->gameObject;
  return window;
}

}  // namespace vk::rewards
