/*
 * Builds the no-internet and not-enough-gems windows under the canvas and stores them in the
 * AdsController it is given, which shows and hides them from then on. One helper lays out both as
 * hidden panels whose close button calls back into the controller; the gems window then gets a
 * second button that asks for a rewarded video.
 */
#include "services/AdsWindows.h"

#include <functional>
#include <string>
#include <utility>

#include "localization/LocalizationController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::services {

namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

using look::Box;
using look::Deco;
using look::Panel;
using look::Place;

// A centred label; a translation key keeps it in the player's language.
ui::Text* Label(const std::string& name, engine::Transform* parent, const Place& place,
                float fontSize, engine::Color color, const std::string& key,
                ui::FontStyle style = ui::FontStyle::Normal) {
  ui::Text* label = look::Caption(name, parent, place, fontSize, color);
  label->fontStyle = style;
  if (!key.empty()) label->text = localization::LocalizationController::GetTranslate(key);
  return look::FollowLanguage(label, key);
}

// The panel image is itself the click target; callers add the caption as a child.
ui::Button* MakeButton(const std::string& name, engine::Transform* parent, const Place& place,
                       engine::Color color, std::function<void()> onClick) {
  ui::Image* face = Panel(name, parent, place, color, "panel");
  face->type = ui::Image::Type::Sliced;
  return look::Clickable(face, std::move(onClick));
}

constexpr float kHeaderHeight = 140;

// A message window: a raised title strip, an icon that says what it is about, the text and one
// button that closes it.
engine::GameObject* MessageWindow(const std::string& name, engine::Transform* canvas,
                                  const std::string& titleKey, const std::string& textKey,
                                  const std::string& icon, engine::Color iconColour,
                                  std::function<void()> onClose) {
  constexpr engine::Vector2 kSize{900, 820};
  const float inner = kSize.x - 2 * space::kM;
  // Measured down from the window's top edge: the margin plus half the strip (70), which leaves kM
  // above the strip as `inner` leaves it at both sides.
  const float headerCentre = space::kM + kHeaderHeight / 2;
  ui::Image* window = Panel(name, canvas, {{0.5f, 0.5f}, {}, kSize}, colour::kCard, "panel");
  window->type = ui::Image::Type::Sliced;
  engine::Transform* root = window->transform;
  Deco("header", root, {{0.5f, 1}, {0, -headerCentre}, {inner, kHeaderHeight}},
       colour::kCardRaised);
  // Long titles (Russian ones especially) take two lines of the strip rather than overflow.
  Label("title", root, {{0.5f, 1}, {0, -headerCentre}, {inner - 2 * space::kL, kHeaderHeight}},
        type::kHeading, colour::kText, titleKey, ui::FontStyle::Bold);
  Deco("icon", root, {{0.5f, 1}, {0, -290}, {150, 150}}, iconColour, icon);
  Label("text", root, {{0.5f, 1}, {0, -480}, {inner - 2 * space::kL, 190}}, type::kBody,
        colour::kTextMuted, textKey);
  // AddGemsVideoButton and the back-key list in scenes/Windows.cpp both find this button by its
  // name, so a rename must reach them too.
  ui::Button* close =
      MakeButton("close_bt", root, {{0.5f, 0}, {0, 113}, {520, 130}}, colour::kAction, onClose);
  Label("text", close->transform, {{0.5f, 0.5f}, {}, {500, 120}}, type::kHeading, colour::kText,
        "close", ui::FontStyle::Bold);
  window->gameObject->SetActive(false);
  return window->gameObject;
}

// The not-enough-gems window offers what its text says: five gems for a video, beside the
// quieter close.
void AddGemsVideoButton(engine::Transform* window, AdsController* ads) {
  constexpr engine::Vector2 kButton{400, 130};
  // The close button narrows from 520 to 400 and moves left of centre while the video button
  // mirrors it on the right, leaving 2 * kS between them. Its height of 113 is kept, and the video
  // button repeats that number to stay level.
  if (engine::Transform* close = window->Find("close_bt")) {
    engine::RectTransform* rect = close->gameObject->Rect();
    rect->sizeDelta = kButton;
    rect->anchoredPosition = {-(kButton.x / 2 + space::kS), rect->anchoredPosition.y};
    if (engine::Transform* text = close->Find("text"))
      text->gameObject->Rect()->sizeDelta = {kButton.x - 20, 120};
  }
  ui::Button* video =
      MakeButton("watch_gems_bt", window, {{0.5f, 0}, {kButton.x / 2 + space::kS, 113}, kButton},
                 colour::kVideo, [ads] {
                   // Hidden directly because CloseBuymoreWindow would run onOpenStore when one is
                   // set. With no video ready, GetDiamondsAds opens the no-internet window
                   // instead.
                   if (ads->buymoreWindow) ads->buymoreWindow->SetActive(false);
                   ads->GetDiamondsAds();
                 });
  Deco("ico_video", video->transform, {{0, 0.5f}, {56, 0}, {60, 60}}, colour::kText, "ico_video");
  // Shifted right to clear the icon: on the 400 wide face the icon ends 86 from the left edge and
  // this 280 wide box starts at 96.
  Label("text", video->transform, {{0.5f, 0.5f}, {36, 0}, {kButton.x - 120, 110}}, type::kSmall,
        colour::kText, "watch_video", ui::FontStyle::Bold);
}

}  // namespace

void BuildSharedWindows(engine::Transform* canvas, AdsController* ads) {
  if (!canvas || !ads) return;
  // InitAds passes this to Ads::Initialize on the first launch only, so it has to be set before
  // then.
  ads->adsOverlayParent = canvas;

  // The main screen has already put its own backdrop here, and that one is kept.
  if (!ads->blackScreen) {
    ui::Image* backdrop = Panel("blackScreen", canvas, {}, colour::kBackdrop);
    backdrop->gameObject->Rect()->StretchToParent();
    backdrop->gameObject->SetActive(false);
    ads->blackScreen = backdrop->gameObject;
  }
  // The click handlers keep the raw `ads` pointer, so the controller must outlive these buttons.
  ads->noInternet_window =
      MessageWindow("noInternet_window", canvas, "no_internet", "no_video", "ico_video",
                    colour::kVideo, [ads] { ads->CloseNoNInternet_window(); });
  ads->buymoreWindow =
      MessageWindow("buymoreWindow", canvas, "not_enough_gems", "not_enough_gems_text", "ico_gems",
                    colour::kGem, [ads] { ads->CloseBuymoreWindow(); });
  AddGemsVideoButton(ads->buymoreWindow->transform, ads);
}

}  // namespace vk::services
